-- What test scripts require as "testing".
--
--   t.case("a program starts at the next frame", function()
--     GF.start_program("story")
--     t.frames()
--     t.equal(seen, { "started" })
--   end)
--
-- A case runs on the main thread of a new host, whose frames take 16 ms. It fails when it raises,
-- when an error reached the host, or when a warning or an error was printed that it did not expect.
-- The functions of host_fixture.cpp (frames, pass_wall_seconds, ...) are fields of this module too.
local t = setmetatable({ names = {} }, { __index = require "test_host" })

local bodies = {}
local printed, expected = {}, {}

function print(...)
  local texts = table.pack(...)
  for i = 1, texts.n do texts[i] = tostring(texts[i]) end
  printed[#printed + 1] = table.concat(texts, "\t")
end

local function describe(value, depth)
  if type(value) == "string" then return ("%q"):format(value) end
  if type(value) ~= "table" or depth == 0 then return tostring(value) end
  local entries = {}
  for k, v in next, value do
    entries[#entries + 1] = ("[%s]=%s"):format(describe(k, 0), describe(v, depth - 1))
  end
  table.sort(entries)
  return "{" .. table.concat(entries, ", ") .. "}"
end

local function alike(a, b)
  if rawequal(a, b) then return true end
  if type(a) ~= "table" or type(b) ~= "table" then return false end
  for k, v in next, a do
    if not alike(v, rawget(b, k)) then return false end
  end
  for k in next, b do
    if rawget(a, k) == nil then return false end
  end
  return true
end

local function mismatch(actual, wanted, label)
  error(("%sexpected %s, got %s"):format(label and tostring(label) .. ": " or "",
    describe(wanted, 4), describe(actual, 4)), 3)
end

-- Tables are compared by content.
function t.equal(actual, wanted, label)
  if not alike(actual, wanted) then mismatch(actual, wanted, label) end
end

-- Tables are compared by identity.
function t.same(actual, wanted, label)
  if not rawequal(actual, wanted) then mismatch(actual, wanted, label) end
end

function t.near(actual, wanted, tolerance)
  if not (math.abs(actual - wanted) <= (tolerance or 1e-3)) then mismatch(actual, wanted) end
end

function t.contains(text, piece)
  if not tostring(text):find(piece, 1, true) then mismatch(text, "..." .. piece .. "...") end
end

-- f(...) must raise an error whose message holds `piece`.
function t.raises(piece, f, ...)
  local ok, message = pcall(f, ...)
  if ok then error("expected an error with " .. describe(piece), 2) end
  t.contains(message, piece)
end

-- Whether a line that holds `piece` has been printed. Such lines are no longer unexpected.
function t.printed(piece)
  local found = false
  for i, line in ipairs(printed) do
    if line:find(piece, 1, true) then found, expected[i] = true, true end
  end
  return found
end

function t.expect_printed(piece)
  if not t.printed(piece) then error("nothing was printed with " .. describe(piece), 2) end
end

-- The lines printed since the last call, which are then forgotten.
function t.take_printed()
  local lines = printed
  printed, expected = {}, {}
  return lines
end

-- Exactly one error has reached the host since the last call, and its message holds `piece`.
function t.expect_host_error(piece)
  local errors = t.take_host_errors()
  if #errors ~= 1 then mismatch(errors, { piece }, "errors that reached the host") end
  t.contains(errors[1], piece)
end

-- Makes `require(name)` answer `value`, as if the project had such a module.
function t.module(name, value)
  package.loaded[name] = nil
  package.preload[name] = function() return value end
end

local function status_mebibytes(field)
  local file = assert(io.open "/proc/self/status")
  local text = file:read "a"
  file:close()
  return tonumber(text:match(field .. ":%s*(%d+)")) / 1024
end

-- How many MiB this process's resident memory rose, at its peak, above what it was while f ran;
-- then f's results. The peak is measured from f's start, whatever came before.
function t.memory_rise(f, ...)
  collectgarbage()
  local reset = assert(io.open("/proc/self/clear_refs", "w"))
  reset:write "5"
  reset:close()
  local before = status_mebibytes "VmRSS"
  local results = table.pack(f(...))
  return status_mebibytes "VmHWM" - before, table.unpack(results, 1, results.n)
end

function t.case(name, body)
  assert(not bodies[name], "two cases have the same name")
  t.names[#t.names + 1], bodies[name] = name, body
end

local function check_for_surprises()
  t.equal(t.take_host_errors(), {}, "errors that reached the host")
  for i, line in ipairs(printed) do
    local alarming = line:find("^Warning") or line:find("^error:") or line:find("^coroutine error")
    -- The traceback that follows an error is not a second one.
    if alarming and not expected[i] and not line:find("^error:\tstack traceback") then
      error("unexpected output: " .. line, 0)
    end
  end
end

function t.run(name)
  local ok, message = xpcall(function()
    bodies[name]()
    check_for_surprises()
  end, debug.traceback)
  if ok then return end
  local output = table.concat(printed, "\n") .. "\n" .. table.concat(t.take_host_errors(), "\n")
  error(("%s\noutput:\n%s"):format(message, output), 0)
end

return t
