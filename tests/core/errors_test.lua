-- Wrong calls, as a game's author makes them: each error says what was wrong and where.
local t = require "testing"
local GF = require "gf"
GF.SetMainloop(GF.main)

t.module("o_role", { "role", { { name = 0x10010001 } } })
t.module("o_untyped", { "untyped", { { name = 0x10990001 } } })
t.module("servershare/luaid", { [0x1001] = "o_role" })
t.module("o_typedef", { "typedef", {} })

package.preload.cycle_a = function() return require "cycle_b" end
package.preload.cycle_b = function() return require "cycle_c" end
package.preload.cycle_c = function() return require "cycle_a" end

-- Runs f inside a coroutine, as a program's code runs, and answers what pcall answers.
local function in_coroutine(f, ...)
  return coroutine.wrap(function(...) return pcall(f, ...) end)(...)
end

-- Each row: a label, the call (which raises, or answers what pcall does), and the pieces of the
-- message. A row that names this file shows that the error points at the author's line.
t.case("wrong calls get errors that name the call, the value and the place", function()
  local here = "errors_test.lua:"
  for _, row in ipairs {
    { "call of a userdata", function() local r = GF.call(io.stdout) return r end,
      { here, "bad argument #1 to 'call'", "got userdata" } },
    { "a count with a fraction", function() local r = GF.call { "x", n = 1.5 } return r end,
      { here, "bad field 'n'", "'call'", "got 1.5" } },
    { "a count beyond any call", function() return GF.call { "x", n = 2 ^ 40 } end,
      { "bad field 'n'", "got 1099511627776" } },
    { "a negative count", function() return GF.call { "x", n = -3 } end,
      { "bad field 'n'", "got -3" } },
    { "a count past the most that is taken", function() return GF.call { "x", n = 250001 } end,
      { "bad field 'n'", "from 0 to 250000", "got 250001" } },
    { "a circular require", function() return require "cycle_a" end,
      { here, "circular require", "cycle_a requires cycle_b, which requires cycle_c, which requires cycle_a" } },
    { "wait1 without a name", function() return in_coroutine(function() GF.wait1(nil) end) end,
      { here, "wait1: case 0 {} is malformed: its event name (element 1) is nil, not a text" } },
    { "wait1 with a number for a name", function() return in_coroutine(GF.wait1, { 5, "a" }) end,
      { "wait1: case 0 {5, \"a\"} is malformed", "is number, not a text" } },
    { "wait1 outside a program", function() GF.wait1("outside") end,
      { here, "wait1 is called outside a coroutine that can wait: call it inside a program" } },
    { "wait_case outside a program", function() GF.wait_case() end,
      { here, "wait_case is called outside a coroutine that can wait: call it inside a program" } },
    { "wait_case_pure outside a program", function() GF.wait_case_pure() end,
      { here, "wait_case_pure is called outside a coroutine that can wait" } },
    { "wait_time outside a program", function() GF.wait_time(5) end,
      { here, "wait_time is called outside a coroutine that can wait: call it inside a program or an action" } },
    { "action_wait1 outside an action", function() GF.action_wait1("outside") end,
      { here, "action_wait1 is called outside a coroutine that can wait: call it inside an action" } },
    { "action_wait_case outside an action", function() GF.action_wait_case() end,
      { here, "action_wait_case is called outside a coroutine that can wait" } },
    { "a case without a name", function() return in_coroutine(GF.case, 3, {}, nil, 2) end,
      { "case: case 3 {} is malformed" } },
    { "an action's case without a name", function() return in_coroutine(GF.action_wait1, nil, 4) end,
      { "action_wait1: case 1 {nil, 4} is malformed" } },
    { "an action by a number", function() return GF.RunAction(5) end,
      { "bad argument #1 to 'RunAction'", "got number" } },
    { "an action list that starts with a number", function() return GF.RunAction { 5, "a" } end,
      { "bad argument #1 to 'RunAction'", "got number" } },
    { "a record that is a number", function() return GF.DBAdd(5) end,
      { "bad argument #1 to 'DBAdd'", "got 5" } },
    { "a data table by a number", function() return GF.DBTable(5) end,
      { "string expected, got number in GF.DBTable(5)" } },
    { "a new record of no table", function() return GF.addNewInst2Dynamic({ root = 0x10010001 }) end,
      { "needs the name of its data table, got nil" } },
    { "a new record of a table without a type id",
      function() return GF.addNewInst2Dynamic({ root = 0x10990001 }, "o_untyped") end,
      { "no record of o_untyped can be made", "gives that table no type id" } },
    { "an animation named by a number",
      function() return GF.PlayAnim({ type = "SpineQuad", playAnim = print }, 5) end,
      { "bad argument #2 to 'PlayAnim'", "got number" } },
    { "a tween of a field that holds no number", function() return GF.Tween("x", 5, {}, 1) end,
      { "the present value must be a number, got nil in GF.Tween(\"x\", 5, table, 1)" } },
  } do
    local ok, message, inner = pcall(row[2])
    if ok then ok, message = message, inner end
    t.equal(ok, false, row[1])
    for _, piece in ipairs(row[3]) do t.contains(message, piece) end
  end
  t.equal({ GF.get_case("outside", {}), GF.get_all_programinfo() }, { {}, {} })
end)

t.case("gf that is required while it loads names the cycle", function()
  local loaded = package.loaded.gf
  package.loaded.gf, package.loaded.const = nil, nil
  package.preload.const = function() return require "gf" end
  local ok, message = pcall(require, "gf")
  package.loaded.gf, package.preload.const = loaded, nil
  t.equal(ok, false)
  t.contains(message, "circular require: the module 'gf' is required while it loads (gf requires const, which requires gf)")
end)

t.case("a count of a descriptor may be any that a call can pass", function()
  function GF.api.count(...) return select("#", ...) end
  t.equal(GF.call { "count", n = 40000 }, 40000)
  t.equal(GF.call { "count", n = 3.0 }, 3)
  local twin_saw
  function GF.notify.count(...) twin_saw = select("#", ...) end
  t.equal(GF.call { "count", n = 250000 }, 250000) -- the most, which its twin gets too
  t.equal(twin_saw, 250000)
end)

t.case("no twin is running once the program that waited inside one is removed", function()
  function GF.notify.ask() GF.wait1("answer") end
  function GF.api.story() GF.call("ask") end
  GF.start_program("story")
  t.frames()
  t.equal(GF.IsNotiCall(), false) -- the twin waits: what runs now is no twin
  GF.remove_program("story")
  t.equal(GF.IsNotiCall(), false)
  local seen
  function GF.notify.look() seen = GF.IsNotiCall() end
  GF.call("look")
  t.equal({ seen, GF.IsNotiCall() }, { true, false })
end)

t.case("a traceback names the framework's functions as GF's", function()
  function GF.api.boom() GF.trig_event("hit") end
  function GF.api.on_hit() error("the listener fails") end
  GF.addListener("on_hit", "hit")
  function GF.api.story() GF.call("boom") end
  GF.start_program("story")
  t.frames()
  local trace = table.concat(t.take_printed(), "\n")
  t.contains(trace, "the listener fails")
  t.contains(trace, "in function 'GF.call'")
  t.contains(trace, "[C]: in function 'GF.trig_event'")
  t.equal(trace:find("gfarray.", 1, true) or trace:find("gflog.", 1, true), nil)

  -- The script library's traceback, which a game hands to xpcall, names them alike.
  function GF.api.fails() error("the operation fails") end
  local _, caught = xpcall(GF.call, debug.traceback, "fails")
  t.contains(caught, "the operation fails\nstack traceback:\n")
  t.contains(caught, "in function 'GF.call'")
  t.contains(debug.traceback("here"), "here\nstack traceback:\n\t")
  t.contains(debug.traceback(), "errors_test.lua:")
  local table_message = {}
  t.equal(debug.traceback(table_message), table_message)
  local waiting = coroutine.create(function() coroutine.yield() end)
  coroutine.resume(waiting)
  t.contains(debug.traceback(coroutine.running(), "here"), "here\nstack traceback:\n\ttests/core/errors_test.lua:")
  t.contains(debug.traceback(waiting, "the coroutine"), "the coroutine\nstack traceback:\n\t[C]: in function 'coroutine.yield'")
end)

t.case("an animation without a name is the node's default one", function()
  local asked
  local node = { type = "SpineQuad", playAnim = function(...) asked = table.pack(...) return 7 end }
  t.equal(GF.PlayAnim(node, nil, true), 7)
  t.equal(asked, table.pack(nil, true, nil))
  GF.PlayAnim(node, "0x12345678walk", false, 3)
  t.equal(asked, table.pack("walk", false, 3))
end)

t.case("a node that cannot be removed keeps no other on the stage, and is reported", function()
  local removed = {}
  local function node(name) return { removeFromParent = function() removed[#removed + 1] = name end } end
  local kept = { node("first"), { "no such method" }, node("third") }
  function GF.act.show()
    for _, each in ipairs(kept) do GF.AddManageNode(each) end
  end
  GF.RunAction("show")
  t.equal(removed, { "first", "third" })
  t.expect_printed("the action \"show\" ended, but some of its nodes could not be removed")
  t.expect_printed("node 2 (table)")
end)
