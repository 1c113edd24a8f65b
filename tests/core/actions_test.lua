local t = require "testing"
local GF = require "gf"
GF.SetMainloop(GF.main)

local seen = {}
local function note(entry) seen[#seen + 1] = entry end
local function noting(entry) return function() note(entry) end end
local function node(name) return { removeFromParent = noting(name .. " removed") } end

function GF.act.sleep(name, duration, scaled_by)
  GF.wait_time(duration, scaled_by)
  note(name .. " " .. GF.GetGameTime())
end

t.case("timers follow game time and a node's time scale, latest first", function()
  GF.api.sleep = GF.act.sleep
  GF.start_program("sleep", "program", 100) -- credited with the frame that starts it
  GF.RunAction("sleep", "early", 100)
  GF.RunAction { "sleep", "slow", 100, { timeScale = 50 } }
  GF.RunAction("sleep", "at once")
  t.frames(13)
  t.equal(seen, { "at once 16", "program 112", "early 112", "slow 208" })
  t.equal({ GF.__timer, GF.GetProgramCount("sleep") }, { {}, 0 })
  t.raises("outside a coroutine", GF.wait_time, 1)
end)

t.case("a timer left over when a case woke its coroutine resumes nothing", function()
  function GF.api.story()
    GF.case(1, "skip")
    GF.wait_time(50)
    GF.wait1("never")
    note "woken"
  end
  GF.start_program("story")
  t.frames()
  GF.trig_event("skip")
  t.frames(10)
  t.equal({ seen, GF.__timer }, { {}, {} })
end)

t.case("a removed program sleeps on unless its timer goes too", function()
  GF.api.kept, GF.api.cancelled = GF.act.sleep, GF.act.sleep
  GF.start_program("kept", "kept", 32)
  GF.start_program("cancelled", "cancelled", 32)
  t.frames()
  GF.remove_program("kept")
  GF.remove_program("cancelled", true)
  t.frames(3)
  t.equal(seen, { "kept 32" })
end)

t.case("an action ends with its callback, then its nodes, whatever raises", function()
  local first, second = node "first", node "second"
  function GF.act.flash()
    GF.AddManageNode(first)
    GF.AddManageNode(second)
    note(GF.FindAction("flash"))
    error "in the action"
  end
  local handle = GF.RunAction("flash", 1, function()
    note(GF.FindAction("flash"))
    error "in the callback"
  end)
  t.expect_printed("in the action")
  t.expect_printed("in the callback")
  t.equal(seen, { false, true, "first removed", "second removed" })
  t.equal({ handle[1], handle[2], handle.co, GF.FindAction("flash") }, { 1, nil, nil, false })
end)

t.case("removing an action by name or by handle", function()
  function GF.act.rest(_, managed) GF.AddManageNode(managed) GF.wait_time(20) note "slept" end
  function GF.act.listen() GF.action_wait1("x") note "heard" end
  local nodes = { node "named", node "handled" }

  GF.RunAction("rest", noting "named done", nodes[1])
  GF.RemoveAction("rest")
  GF.RemoveAction(GF.RunAction("rest", noting "handled done", nodes[2]))
  local listener = GF.RunAction("listen", noting "listener done")
  GF.RemoveAction("listen")
  t.equal(GF.action_status(listener), "suspended")
  GF.RemoveAction(listener)
  GF.action_trigevent("x")
  t.frames(3)
  t.equal(seen, { "named done", "named removed", "handled removed", "listener done" })
end)

t.case("actions have events of their own, and CallAction waits in its caller", function()
  function GF.act.choose()
    GF.action_case(1, "x", function(_, n) return n == 1 end)
    GF.action_case(2, "x", nil, 2)
    return GF.action_wait_case(), GF.action_evinfo()
  end
  function GF.act.outer() note { GF.CallAction { "choose" } } end
  GF.RunAction("outer")
  GF.trig_event("x", nil, 1)
  GF.action_trigevent("x", nil, 2)
  t.frames()
  t.equal(seen, { { 2, nil, 2 } })
end)

t.case("ClearAction abandons every sleeper", function()
  GF.RunAction("sleep", "lost", 1)
  GF.ClearAction()
  t.frames(2)
  t.equal({ seen, GF.FindAction("sleep") }, { {}, true })
end)
