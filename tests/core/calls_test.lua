local t = require "testing"
NEW_DATA_TEST_QRB = false
local GF = require "gf"
local gevent = require "gevent"

local function echo(...) return table.pack(...), "second result" end
GF.api.echo = echo

t.case("an operation runs, then its twin with the same arguments", function()
  local shown
  function GF.api.late(...)
    function GF.notify.late(...) shown = { GF.IsNotiCall(), table.pack(...) } return "ignored" end
    return nil, ...
  end
  t.equal(table.pack(GF.call("late", 1, nil, 3, nil)), table.pack(nil, 1, nil, 3, nil))
  t.equal(shown, { true, table.pack(1, nil, 3, nil) })
  t.equal(GF.IsNotiCall(), false)

  GF.api.late = nil
  t.equal(table.pack(GF.call("late", 5)), table.pack(nil))
  t.equal(shown[2], table.pack(5))
  t.equal(GF.call(echo, 1), table.pack(1))
  GF.call(nil)
  GF.call("missing")
  t.equal(t.take_printed(), { "Warning: Cannot find call func missing!!!" })
end)

t.case("a call without a twin allocates nothing, and a twin gets the arguments exactly", function()
  local function allocated(f)
    local function hundred_times() for _ = 1, 100 do f() end end
    collectgarbage()
    collectgarbage("stop")
    hundred_times() -- a collection shrinks the VM's stacks, and this grows them again
    local before = collectgarbage("count")
    hundred_times()
    local grown = collectgarbage("count") - before
    collectgarbage("restart")
    return grown
  end
  function GF.api.quiet(...) return ... end
  for i, args in ipairs { table.pack(), table.pack(1), table.pack(1, nil, 3), table.pack(1, 2, 3) } do
    t.equal(allocated(function() GF.call("quiet", table.unpack(args, 1, args.n)) end), 0, i)
  end

  local shown
  function GF.api.counted(...) return select("#", ...) end
  function GF.notify.counted(...) shown = table.pack(...) end
  for _, args in ipairs {
    table.pack(nil), table.pack(1, nil), table.pack(1, nil, nil, nil),
    table.pack(1, 2, 3, 4, 5, nil),
  } do
    t.equal(GF.call("counted", table.unpack(args, 1, args.n)), args.n)
    t.equal(shown, args)
  end
end)

t.case("a twin that raises is no longer running, and the error keeps its origin", function()
  local function deep() error "cannot show" end
  function GF.notify.show() deep() end
  t.raises("in upvalue 'deep'", GF.call, "show")
  t.equal(GF.IsNotiCall(), false)
end)

t.case("descriptors take extra arguments first and give one result", function()
  function GF.api.seven() return 7 end
  for i, row in ipairs {
    { table.pack("x", "y", 1, 2), { "echo", 1, 2 }, "x", "y", nil, "z" },
    { table.pack(1, 2), { "echo", 1, 2 }, false, "y" },
    { table.pack("x", nil, 7, nil), { "echo", n = 3, __3 = { "seven" } }, "x" },
    { table.pack(7, false, 3), { echo, __2 = "seven", [3] = false, [4] = 3 } },
  } do
    t.equal({ GF.call(table.unpack(row, 2, 6)) }, { row[1] }, i)
  end

  local endless = {}
  endless[1] = endless
  t.raises("overflow", GF.call, endless)
  endless[1], endless.__1 = nil, endless
  t.raises("overflow", GF.call, endless)
end)

t.case("a lazy reference is resolved once, and its call may wait", function()
  local record = {}
  function GF.QueryName(id) return id == 70000 and record or nil end
  GF.api.ask = coroutine.yield
  local row = { __owner = 70000, list = { "a", __2 = { "ask", "question" } } }
  GF.meta(row)
  t.same(row.owner, record)

  local measure = coroutine.wrap(function() return #row.list end)
  t.equal({ measure(), measure("b") }, { "question", 2 })
  t.equal(row, { owner = record, list = { "a", "b" } })
  t.equal(#setmetatable({ n = 4 }, GF.o_meta), 5)

  row.list.back = row
  t.raises("contains itself", GF.meta, row)
end)

t.case("strict debugging guards new fields outside the logic layer", function()
  local row = setmetatable({ held = 1, __skiptalk = 70000 }, GF.o_meta)
  GF.strict_debug, GF.isP = true, false
  t.raises("Error! Attempt to modify data outside logic layer!hp  5", function() row.hp = 5 end)
  row.held, row.skiptalk = 2, true
  t.equal(row, { held = 2, skiptalk = true })
end)

t.case("markers in a text are replaced by their operations' results", function()
  GF.api.x, GF.api.y = function() return 1 end, function() end
  t.equal(gevent.parse_string("a@x#b@y#c@", GF), "a1bnilc@")
  t.equal({ gevent.parse_event("a@b@c") }, { "a", "b@c" })
end)

t.case("main walks the growing hook list until a hook ends the frame", function()
  local calls = {}
  function GF.RSCall(...) calls[#calls + 1] = { ... } end
  GF.testID = 0
  GF.update = { function(time)
    GF.update[2] = function(_, index) calls[#calls + 1] = index return time == 1 end
  end }
  GF.main(1)
  GF.main(2)
  t.equal(calls, { 2, 2, { 0, "mainloop", "" } })
end)

t.case("a module of the load order that cannot be found stops the loading", function()
  local searchers = package.searchers
  package.searchers = { function(name)
    if name == "gfview" then return "\n\tno such module here" end
    for _, search in ipairs(searchers) do
      local found, extra = search(name)
      if type(found) == "function" then return found, extra end
    end
  end }
  package.loaded.gf, package.loaded.gfview = nil, nil
  local ok, message = pcall(require, "gf")
  package.searchers = searchers
  t.equal(ok, false)
  t.contains(message, "module 'gfview' not found")
end)
