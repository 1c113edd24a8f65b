local t = require "testing"
local persist = require "persist"

local yield, keep_while = coroutine.yield, persist.keep_while

local function copy(value)
  local loaded = persist.read(persist.write(value, {}, true), {}, true)
  collectgarbage()
  return loaded
end

-- Everything that `body` yields and returns, with `between` applied to the coroutine at each stop.
local function transcript(body, between)
  local co, seen = coroutine.create(body), {}
  repeat
    co = between(co)
    seen[#seen + 1] = table.pack(coroutine.resume(co, #seen + 1, nil, "third"))
  until coroutine.status(co) == "dead"
  t.same(coroutine.status(between(co)), "dead")
  return seen
end

local programs = {
  loops = function()
    for i = 1.0, 2 do
      for j, word in ipairs { "a", "b" } do yield(i, j, word) end
    end
    for _, code in utf8.codes "中文" do yield(code) end
    for n in function(_, last) return last < 2 and yield() and last + 1 or nil end, nil, 0 do
      yield(n)
    end
  end,
  varargs = function(...)
    local function tail(first, ...) return yield(first, select("#", ...), ...) end
    local list = { "x", tail(...) }
    return #list, list[4], ...
  end,
  protected = function()
    local ok, message = xpcall(function()
      yield(pcall(function() yield() error("inner", 0) end))
      yield(pcall(yield, "direct"))
      error("outer", 0)
    end, function(e) return e .. " handled" end)
    yield(ok, message)
    error("fatal", 0)
  end,
  natives = function() return keep_while("kept", function() return yield() end) end,
  upvalues = function()
    local count, other = 0, 0
    local function bump() count, other = count + 1, other + 2 end
    local inner = coroutine.wrap(function() while true do bump() yield(count) end end)
    for _ = 1, 3 do
      count = count * 10
      yield(inner(), count, other)
    end
  end,
  metamethods = function()
    local function wait() return yield() end
    local odd = setmetatable({}, {
      __index = function() yield() return tostring end,
      __newindex = wait, __add = wait, __lt = wait, __concat = wait, __len = wait, __call = wait,
    })
    local a, b = "a" .. odd .. "b" .. "c", 2
    a, b = b * 3, odd + a
    odd[a + 1], a = b * 2, #odd
    local c, d = a * 2, odd.x
    local list = { a + b, odd <= odd, b - 1 or odd.y, odd(), (odd.z(b)), odd + 1 }
    return a, b, list, type(odd:method()), (function() return c, d end)()
  end,
  deep = function()
    local function descend(n) return n == 0 and yield() or 1 + descend(n - 1) end
    return descend(2000)
  end,
}

for name, body in pairs(programs) do
  t.case("a program goes on alike when it is saved at every stop: " .. name, function()
    local plain = transcript(body, function(co) return co end)
    assert(plain[#plain][1] or plain[#plain][2] == "fatal", plain[#plain][2])
    t.equal(transcript(body, copy), plain)
  end)
end

t.case("closures share upvalues as they did, and apart from the originals", function()
  local count = 1
  local loaded = copy { function() count = count + 1 end, function() return count, math, require end }
  loaded[1]()
  t.same(count, 1)
  local seen, library, loader = loaded[2]()
  assert(seen == 2 and library == math and loader == require)
end)

t.case("a coroutine has the debug hook of the thread that reads it, not the one it had", function()
  local co = coroutine.create(yield)
  debug.sethook(co, function() end, "l")
  coroutine.resume(co)
  t.same(debug.gethook(copy(co)), nil)
  debug.sethook(function() end, "c")
  local loaded = copy(co)
  debug.sethook()
  t.same(select(2, debug.gethook(loaded)), "c")
end)

t.case("what earlier statements left in a frame is not saved", function()
  local co = coroutine.create(function()
    local lazy = setmetatable({}, { __index = function() return yield() end })
    do local _, _, _, _ = io.stdout, io.stdout, io.stdout, io.stdout end
    return "<" .. lazy.field
  end)
  coroutine.resume(co)
  t.equal({ coroutine.resume(copy(co), ">") }, { true, "<>" })
end)

t.case("what cannot be saved is named with its path", function()
  local file = io.stdout
  local holder = coroutine.create(function() local screen = { io.stdout } yield() end)
  coroutine.resume(holder)
  for piece, value in pairs {
    ["a userdata: value.x (upvalue 'file' of tests/persist/code_test.lua:"] = function() return file end,
    ["a userdata: value.x (local 'screen' at tests/persist/code_test.lua:"] = holder,
    ["has no name: value.x (metatable).__call"] = setmetatable({}, { __call = persist.unnamed }),
    ["the main thread: value.x (a key)"] = { [coroutine.running()] = true },
  } do
    t.raises(piece, persist.write, { x = value }, {}, true)
  end
  t.raises("a running coroutine", coroutine.wrap(function() copy((coroutine.running())) end))
end)

local kStory = [[
  local count, unit = ..., " steps"
  return function(name)
    local waited = coroutine.yield()
    count = count + 1
    coroutine.yield("old " .. name .. waited .. count .. unit)
    return count
  end, function() return count end]]

local function saved_story()
  local story = load(kStory)(10)
  local co = coroutine.create(story)
  coroutine.resume(co, "n")
  return persist.write(co, { [story] = "story" }, true)
end

t.case("a call of an operation that has only moved goes on in the running one", function()
  local story = load("\n\nlocal before\n" .. kStory)(20)
  local co = persist.read(saved_story(), { story = story }, true)
  t.same(debug.getinfo(co, 1).func, story)
  t.equal({ coroutine.resume(co, "w") }, { true, "old nw21 steps" })
end)

t.case("a call of a changed operation ends in the saved code, with the running upvalues", function()
  local kChanged = [[local unit, count = " paces", ...
    return function() return unit, count end, function() return count end]]
  local story, count = load(kChanged)(20)
  local co = persist.read(saved_story(), { story = story }, true)
  t.equal({ coroutine.resume(co, "w") }, { true, "old nw21 paces" })
  t.same(count(), 21)

  local again = persist.write(co, { [story] = "story" }, true)
  co = persist.read(again, { story = load(kChanged)(30) }, true)
  t.equal({ coroutine.resume(co) }, { true, 30 }, "still joined after another save")

  local constant = load((kStory:gsub("old", "new")))(0)
  co = persist.read(saved_story(), { story = constant }, true)
  t.equal({ coroutine.resume(co, "w") }, { true, "old nw1 steps" })

  t.raises("'story' cannot go on", persist.read, saved_story(), { story = function() end }, true)
end)

-- An image whose checksum is right and whose code is not: what a damaged disk can never make, but a
-- hand could. A check of the code's structure turns it into an error, before any of it runs.
t.case("malformed code in an image is an error, not a crash", function()
  local function f() local aaaaaaaaa = 1 return aaaaaaaaa end
  local code = string.dump(f)
  local function with_code(replace)
    local body = persist.unseal(persist.write({ f }, {}, true))
    local at = assert(body:find(code, 1, true))
    local changed = replace(code)
    assert(#changed == #code)
    return persist.seal(body:sub(1, at - 1) .. changed .. body:sub(at + #code))
  end
  local tail = 4 + 10 + 4 + 4 + 4 -- the local's count, name and range, and the upvalues' names
  local function instruction(n) return 4 + (n - 1) * 4 end
  local first_code = code:find(string.pack("<i4", 3), 1, true) -- f has three instructions
  for what, replace in pairs {
    ["names of upvalues that are not there"] = function(dump)
      return dump:sub(1, -tail - 1) .. string.pack("<i4i4", 0, 18) .. ("\0"):rep(18)
    end,
    ["a register beyond the frame"] = function(dump)
      local at = first_code + instruction(1)
      return dump:sub(1, at - 1) .. string.pack("<I4", 13 | (200 << 6)) .. dump:sub(at + 4)
    end,
    ["a jump out of the function"] = function(dump)
      local at = first_code + instruction(2)
      return dump:sub(1, at - 1) .. string.pack("<I4", 30 | ((131071 + 500) << 14)) .. dump:sub(at + 4)
    end,
  } do
    t.raises("malformed code", persist.read, with_code(replace), {}, true)
  end
end)

-- The same, for what the VM takes on trust: that code is laid out as the compiler lays it out, and
-- that a frame goes on where a call left it.
t.case("code that the VM would take on trust is checked too", function()
  local function natural(n)
    local bytes = ""
    while n >= 0x80 do bytes, n = bytes .. string.char(n & 0x7f | 0x80), n >> 7 end
    return bytes .. string.char(n)
  end
  -- An image of `value` in which the dump of f is what `replace` makes of it.
  local function image_with(value, f, replace)
    local code = string.dump(f)
    local written = natural(#code) .. code
    local body = persist.unseal(persist.write(value, {}, true))
    local at = assert(body:find(written, 1, true))
    local changed = replace(code)
    return persist.seal(body:sub(1, at - 1) .. natural(#changed) .. changed .. body:sub(at + #written))
  end
  -- The place of the function's own header fields and instructions, after the dump's header.
  local function layout(dump)
    local source_end = 35 + dump:byte(35)
    return { stack = source_end + 10, first = source_end + 15, count = string.unpack("<i4", dump, source_end + 11) }
  end
  local function instruction_at(dump, n) return layout(dump).first + (n - 1) * 4 end
  local function find_op(dump, op)
    for n = 1, layout(dump).count do
      if string.unpack("<I4", dump, instruction_at(dump, n)) & 0x3f == op then return n end
    end
    error("no instruction " .. op)
  end
  local function set_instruction(dump, n, word)
    local at = instruction_at(dump, n)
    return dump:sub(1, at - 1) .. string.pack("<I4", word) .. dump:sub(at + 4)
  end
  local function set_op(dump, op, new_op)
    local n = find_op(dump, op)
    local word = string.unpack("<I4", dump, instruction_at(dump, n))
    return set_instruction(dump, n, word & ~0x3f | new_op)
  end
  local kLoadKx, kLoadNil, kNewTable, kSelf, kJmp, kCall = 2, 4, 11, 12, 30, 36
  local kForPrep, kTForLoop, kSetList, kVararg = 40, 42, 43, 45

  local function text() return "zzzzzzzz" end
  local function loop() for _ in next, {} do end end
  local function list() return { 1, 2, 3 } end
  local function pass(...) return ... end
  local function forward(f, ...) return f(...) end
  local function constant() return 123456789012 end
  local one = {}
  local function method(object) return object:m() end
  local function sum() local total = 0 for i = 1, 3 do total = total + i end return total end
  local function outer() return function() return one end end
  local inner = outer()
  for what, case in pairs {
    ["a null string"] = { text, function(d) return (d:gsub("\4\9zzzzzzzz", "\4\0")) end },
    ["TFORCALL without TFORLOOP"] = { loop, function(d) return set_op(d, kTForLoop, kJmp) end },
    ["SETLIST with C = 0 and no EXTRAARG"] = {
      list, function(d)
        local n = find_op(d, kSetList)
        return set_instruction(d, n, string.unpack("<I4", d, instruction_at(d, n)) & ~(0x1ff << 14))
      end },
    ["LOADKX without EXTRAARG"] = { constant, function(d) return set_op(d, 1, kLoadKx) end },
    ["an open top that nothing left"] = { pass, function(d) return set_op(d, kVararg, kLoadNil) end },
    ["an open top below the values taken"] = { forward, function(d)
      local n = find_op(d, kVararg)
      return set_instruction(d, n, string.unpack("<I4", d, instruction_at(d, n)) - (1 << 6))
    end },
    ["a closure with other upvalues than its function"] = {
      text, function(d) return d:sub(1, 33) .. "\1" .. d:sub(35) end },
    ["a method's name in a register"] = { method, function(d)
      local n = find_op(d, kSelf)
      return set_instruction(d, n, string.unpack("<I4", d, instruction_at(d, n)) & ~(0x100 << 14))
    end },
    ["SETLIST into something other than its table"] = { list, function(d)
      local n = find_op(d, kNewTable)
      return set_instruction(d, n, kLoadNil | (string.unpack("<I4", d, instruction_at(d, n)) & 0x3fc0))
    end },
    ["a new table of 2^34 elements"] = { list, function(d)
      local n = find_op(d, kNewTable)
      return set_instruction(d, n, string.unpack("<I4", d, instruction_at(d, n)) | (0x1ff << 23))
    end },
    ["a loop entered by a jump"] = { sum, function(d) return set_op(d, kForPrep, kJmp) end },
    ["256 upvalues"] = { inner, function(d)
      return (d:gsub(string.pack("<i4BBi4", 1, 0, 0, 0), string.pack("<i4", 256) .. ("\0\0"):rep(256) .. string.pack("<i4", 0)))
    end },
  } do
    local f, replace = case[1], case[2]
    local ok, message = pcall(persist.read, image_with({ f }, f, replace), {}, true)
    assert(not ok and message:find("malformed code", 1, true), what .. ": " .. tostring(message))
  end

  -- A frame of `waiting`, suspended in its call of yield.
  local function waiting() local a = coroutine.yield() return a end
  local co = coroutine.create(waiting)
  coroutine.resume(co)
  for what, replace in pairs {
    ["more registers than the frame has room for"] = function(d)
      local at = layout(d).stack
      return d:sub(1, at - 1) .. "\250" .. d:sub(at + 1)
    end,
    ["a frame in no call"] = function(d) return set_op(d, kCall, kLoadNil) end,
  } do
    local ok, message = pcall(persist.read, image_with(co, waiting, replace), {}, true)
    assert(not ok and message:find("malformed code", 1, true), what .. ": " .. tostring(message))
  end
  t.equal({ coroutine.resume(persist.read(persist.write(co, {}, true), {}, true), 5) }, { true, 5 })
end)
