local t = require "testing"
local GF = require "gf"
local co, gevent = require "co", require "gevent"
GF.SetMainloop(GF.main)

t.module("o_event", { "o_event", {
  { name = "choice", mono = true },
  { name = "walk", def_group = "move" },
  { name = "run", def_group = "move" },
} })

local seen = {}
local function note(entry) seen[#seen + 1] = entry end

local function start(name, body, ...)
  GF.api[name] = body
  return GF.start_program(name, ...)
end

-- A program that notes its name once wait1(...) has returned.
local function waiter(name, ...)
  return start(name, function(...) GF.wait1(...) note(name) end, ...)
end

local function trigger(...)
  GF.trig_event(...)
  t.frames()
end

t.case("a pooled coroutine reports an error, runs its exit function and is used again", function()
  local pool, exited = {}, nil
  function GF.kickOutMsg(report) note(report) end
  local first = co.create(function() error "broken" end, nil, function(c) exited = c end, pool)
  t.equal({ co.resume(first) }, { true, "EXIT" })
  t.expect_printed("coroutine error")
  t.expect_printed("broken")
  t.contains(seen[1], "stack traceback")
  t.equal({ exited, pool }, { first, { first } })

  t.same(co.create(co.yield, nil, nil, pool), first)

  -- The error and its traceback are printed once: by errorLog, or else by the pool.
  local error_log, logging_on = GF.errorLog, GF.IsLogEnable
  for _, logging in ipairs {
    { error_log, logging_on }, { error_log, function() return false end }, { function() end, logging_on },
  } do
    t.take_printed()
    GF.errorLog, GF.IsLogEnable = logging[1], logging[2]
    co.resume(co.create(function() error "broken again" end, nil, nil, {}))
    local text = table.concat(t.take_printed(), "\n")
    t.equal({ select(2, text:gsub("broken again", "")), select(2, text:gsub("stack traceback", "")) },
      { 1, 1 })
  end
  GF.errorLog, GF.IsLogEnable = error_log, logging_on
  t.equal({ co.resume(first, nil, 2) }, { true, nil, 2 })
  assert(co.create(print, nil, nil, pool) ~= first)
  t.raises("assertion failed", co.create, nil, nil, nil, pool)
end)

t.case("cases resume by rising priority, later ones first, and one of each group", function()
  waiter("A", { "x" }, nil, 0, "a")
  waiter("B", { "x" }, nil, 5, "b")
  waiter("C", "x")
  waiter("low", { "x" }, nil, 1, "shared")
  waiter("early", { "x" }, nil, 3, "shared")
  waiter("late", { "x" }, nil, 3, "shared")
  waiter("ungrouped 1", { "x" }, nil, 9)
  waiter("ungrouped 2", { "x" }, nil, 9)
  t.frames()
  trigger("x@ignored")
  t.equal(seen, { "C", "A", "late", "B", "ungrouped 2" })
  t.equal(#GF.get_listering("x"), 3)
end)

t.case("patterns match arguments", function()
  local root, derived = { name = 1, root = 1 }, { name = 2, root = 1 }
  for i, row in ipairs {
    { true, "[01]abc", "[xy]abc" }, { true, "abc", "[zz]abc" }, { false, "[a]bc", "bc" },
    { true, 1, 1.0 }, { false, 1, "1" }, { true, nil, 5 }, { true, 5, nil }, { false, {}, {} },
    { true, root, derived }, { false, derived, root }, { true, derived, { name = 2 } },
  } do
    local match = gevent.tick_event(gevent.newctx(), { { "x", row[2], "extra" } }, { "x", row[3] })
    t.equal(match ~= nil, row[1], i)
  end
end)

t.case("a program wakes once for the first of its cases, with the event's arguments", function()
  start("story", function(...)
    note { ... }
    GF.uncase(3)
    GF.case(2, "x@door", function(_, n) return n == 2 end)
    GF.case(3, "x")
    GF.case(1, "y")
    note { GF.get_case_count(), GF.get_curcase("y").id, GF.get_case("x").suffix }
    note { GF.wait_case(), GF.event_name(), GF.event_info() }
    note(GF.get_case_count())
  end, nil, "second")
  t.frames()
  trigger("x", nil, 1)
  GF.trig_event("x", nil, 2)
  trigger("y")
  t.equal(seen, { { nil, "second" }, { 2, 1, "door" }, { 2, "x", nil, 2 }, 0 })
  t.equal(GF.get_all_programinfo(), {})
end)

t.case("hooks surround a wait, and may wait themselves", function()
  GF.api["wait_case_选择角色"] = function(patterns) note(patterns[2]) GF.wait_time(0) end
  GF.api["wait_case_end_选择角色"] = function() note "hook end" end
  GF.notify["选择角色"] = function() note "shown" end
  GF.notify["选择角色end"] = function() GF.wait1("等待下一帧") note "hidden" end
  GF.api.who = function() GF.wait1("等待下一帧") return "hero" end
  start("story", function()
    GF.wait1({ "选择角色", "<@who#>" })
    note(GF.event_name())
  end)
  t.frames(2)
  trigger("选择角色", "<hero>")
  t.equal(seen, { "<hero>", "shown", "hook end", "hidden", "选择角色" })
end)

t.case("a case knows where it was made", function()
  local line
  local function story()
    note { GF.get_dialogue_debug_info() }
    line = debug.getinfo(1, "l").currentline; GF.wait1("x")
  end
  start("story", story)
  t.frames()
  t.equal({ GF.get_case("x")._func, GF.get_case("x")._cline }, { story, line })
  t.equal(seen, { { "story", 1 } })
end)

t.case("stop drops the other matches of the event", function()
  waiter("second", "x")
  start("first", function() GF.wait1("x") GF.event_stop(true) end)
  t.frames()
  trigger("x")
  t.equal({ seen, GF.program_alive("second") }, { {}, true })
end)

-- Programs that note, at each resume, who else waits for x; then wait again.
local function watchers(...)
  for _, name in ipairs { ... } do
    start(name, function()
      while true do
        GF.wait1({ "x", who = name }, nil, 0, name)
        local others = {}
        for _, other in ipairs(GF.get_listering("x")) do others[#others + 1] = other.who end
        note(name .. ": " .. table.concat(others, " "))
      end
    end)
  end
  t.frames()
end

local function waiting_for(name)
  local who = {}
  for _, wait_case in ipairs(GF.srED.wait[name]) do who[#who + 1] = wait_case.who end
  return table.concat(who, " ")
end

t.case("the lists are whole wherever a program or a frame reads them", function()
  watchers("A", "B", "C", "D")
  trigger("x")
  t.equal(seen, { "D: A B C", "C: A B D", "B: A D C", "A: D C B" })
  t.equal(waiting_for("x"), "D C B A")
  t.equal({ #GF.srED.pending_running, #GF.srED.pending_start, #GF.srED.event }, { 0, 0, 0 })

  -- An exclusive wait ends the tick early: the matches after it stay queued, in their order.
  seen = {}
  start("E", function()
    GF.wait1({ "x", who = "E" }, nil, -1, "E")
    GF.wait1("choice")
    note "E chose"
  end)
  t.frames()
  trigger("x")
  local queued = {}
  for i, wait_case in ipairs(GF.srED.pending_running) do queued[i] = wait_case.who end
  t.equal({ seen, queued }, { {}, { "A", "B", "C", "D" } })
  trigger("choice")
  t.frames()
  t.equal(seen, { "E chose", "A: D C B", "B: D C A", "C: D A B", "D: A B C" })
  t.equal(waiting_for("x"), "A B C D")
end)

t.case("a case registered twice goes with both entries, and a case that wait1 made is made anew", function()
  local twice = { "x" }
  start("twice", function()
    for round = 1, 2 do
      GF.case(1, twice)
      GF.case(2, twice)
      note { GF.wait_case(), #GF.get_listering("x") }
      GF.wait1("y", round, function() return true end)
      local made = GF.get_case("z") or {}
      GF.wait1("z")
      note { #GF.get_listering("x"), made[2], made.cond, made.prior }
    end
  end)
  t.frames()
  for _ = 1, 2 do
    trigger("x")
    trigger("y")
    trigger("z")
  end
  t.equal(seen, { { 2, 0 }, { 0 }, { 2, 0 }, { 0 } })
end)

t.case("a program that starts others and locks the queue holds back only those before it", function()
  start("first", function()
    GF.LockEventAndProgramQueue()
    start("after lock", note, "after lock")
  end)
  start("second", note, "second")
  t.frames()
  t.equal({ seen, GF.IsStartProgramQueueEmpty() }, { { "after lock" }, true })
  GF.UnlockEventAndProgramQueue()
  t.frames()
  t.equal(seen, { "after lock", "second" })
end)

t.case("waiting again and again leaves little garbage", function()
  for _ = 1, 100 do start("loop", function() while true do GF.wait1("等待下一帧") end end) end
  t.frames(2)
  collectgarbage()
  collectgarbage("stop")
  t.frames(2) -- a collection shrinks the VM's stacks, and this grows them again
  local before = collectgarbage("count")
  t.frames(10)
  local bytes = (collectgarbage("count") - before) * 1024 / 1000
  collectgarbage("restart")
  assert(bytes < 160, ("%.0f bytes a resume"):format(bytes))
end)

t.case("an exclusive wait drops other events and holds programs until it fires", function()
  waiter("other", "x")
  waiter("chooser", "choice", 2)
  start("queued", function() note "queued" end)
  GF.trig_event("choice", 1) -- queued before the wait, and used up without matching
  t.frames()
  trigger("x")
  t.equal({ seen, GF.GetMonoWaitCount(), GF.IsEventInQueue("choice") }, { {}, 1, false })
  trigger("choice", 2)
  t.equal(seen, { "chooser" })
  t.frames()
  t.equal(seen, { "chooser", "queued" })
end)

t.case("a removed program's exclusive case is never resumed", function()
  start("second", function() GF.wait_time(0) GF.wait1("choice", 2) note "second" end)
  waiter("first", "choice", 1)
  t.frames()
  t.equal(GF.GetMonoWaitCount(), 2)
  GF.trig_event("choice", 2)
  GF.remove_program("second")
  t.frames(2)
  t.equal({ seen, GF.GetMonoWaitCount() }, { {}, 1 })
  trigger("choice", 1)
  t.equal(seen, { "first" })
end)

t.case("a lock holds back what was queued before it, and only that", function()
  waiter("x", "x")
  waiter("y", "y")
  t.frames()
  GF.trig_event("x")
  start("before", note, "before")
  GF.LockEventAndProgramQueue()
  start("after", note, "after")
  GF.LockEventAndProgramQueue()
  t.equal(GF.IsEventQueueEmpty(), true)
  trigger("y")
  t.equal(seen, { "after", "y" })
  GF.UnlockEventAndProgramQueue()
  t.frames()
  t.equal(seen, { "after", "y", "before", "x" })
end)

t.case("the lock follows held-back entries that leave their queues", function()
  waiter("woken", "y")
  t.frames()
  GF.trig_event("x")
  local held = start("held", note, "held")
  GF.LockEventAndProgramQueue()
  GF.remove_program(held)
  GF.ClearEventQueue()
  start("started", note, "started")
  trigger("y")
  t.equal(seen, { "started", "woken" })
end)

t.case("cases left by an ended program do not resume the next user of its coroutine", function()
  local ended = start("careless", function() GF.case(1, "x") GF.case(2, "choice") end)
  t.frames()
  t.same(waiter("next", "y").co, ended.co)
  t.frames()
  trigger("x")
  t.equal({ seen, GF.IsMonoWaitEmpty(), GF.program_alive("next") }, { {}, true, true })
end)

t.case("an installed context is used as it stands, and the old one's tick ends", function()
  local saved = GF.srED
  start("restored", function() GF.case(1, "x") GF.case(2, "y") note(GF.wait_case()) end)
  t.frames()
  local copy = {}
  for key, value in pairs(saved) do copy[key] = value end

  GF.Clean_srED()
  waiter("abandoned", "等待下一帧")
  start("loader", function() GF.wait1("等待下一帧") GF.srvEventData(copy) end)
  t.frames()
  trigger("y")
  t.equal({ seen, saved.wait.x }, { { 2 }, {} })
end)

t.case("listeners hear events from coroutines, best first, and may wait", function()
  function GF.api.slow(n) GF.wait1("等待下一帧") note("slow " .. n) end
  function GF.api.quick(n) note("quick " .. n) end
  GF.addListener("quick", "x")
  GF.addListener("slow", { "x@suffix", 1 }, nil, 5)
  GF.addListener("slow", { "x", 1 }, nil, 5)
  GF.trig_event("x", 0)
  start("story", function()
    GF.trig_event("x", 1)
    GF.removeListener("quick", "x")
    GF.trig_event("x", 2)
  end)
  t.frames(2)
  t.equal(seen, { "slow 1", "quick 1" })
  t.equal(GF.MSG_QUEUE, { { "x", 0 } })
end)

t.case("a key event blocks the rest of its group", function()
  GF.set_key_event("walk")
  for _, name in ipairs { "walk", "run", "run@anyway", "choice" } do GF.trig_event(name) end
  t.equal(GF.MSG_QUEUE, { { "walk" }, { "run@anyway" }, { "choice" } })
  GF.unset_key_event("walk")
  GF.trig_event("run", 7)
  t.equal({ GF.find_event("run", 7), GF.find_event("run", 8) }, { true })
  t.raises("no definition", GF.set_key_event, "unknown")
end)

t.case("counted events make an autosave due", function()
  SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST, SAVE_EVENT_COUNT = { boss = true }, { step = true }, 3
  GF.isKorvath = true
  GF.api["杂项_存档"] = function() note "saved" end
  for _ = 1, 2 do trigger("step") end
  t.equal(GF.needSave, nil)
  trigger("step") -- still in the queue when that frame asks
  t.equal({ GF.needSave, seen }, { true, {} })
  t.frames()
  trigger("boss")
  t.frames(2)
  t.equal({ GF.needSave, seen }, { false, { "saved", "saved" } })
end)

t.case("an error in a hand-off, the autosave or the tick leaves main once", function()
  GF.isKorvath = true
  GF.api.MSG_bad = function() error "bad hand-off" end
  GF.api.MSG_good = function(...) note { ... } GF.trig_event("good", "discarded") end
  GF.trig_event("bad")
  trigger("good", nil, 2)
  t.expect_host_error("bad hand-off")
  t.frames(2)
  t.equal(seen, { { nil, 2 } })

  GF.api["杂项_存档"] = function() error "disk full" end
  GF.needSave = true
  t.frames(2)
  t.expect_host_error("disk full")

  waiter("picky", "x", function() error "bad condition" end)
  t.frames()
  trigger("x")
  t.equal(GF.isP, false)
  t.expect_host_error("bad condition")
end)

t.case("the network hooks are offered main-thread events that have a case list", function()
  waiter("story", "x", 1)
  t.frames()
  function GF.can_trig_net_event(name) return name ~= "等待下一帧" end
  function GF.trig_net_event(...) note { ... } end
  GF.trig_event("unheard")
  trigger("x", 2)
  t.equal(seen, { { "x", 2 } })
end)

t.case("a full collection runs after 30 hand-offs or 60 processor seconds", function()
  for _ = 1, 30 do GF.trig_event("x") end
  t.equal(t.take_printed(), {})
  GF.trig_event("x")
  t.frames()
  t.pass_processor_seconds(61)
  t.frames()
  t.equal(t.take_printed(), { "gc time:\t0.0", "gc time:\t0.0" })
end)

t.case("remote events travel as JSON arrays", function()
  function GF.RSCall(project, name, text) note { project, text } _G[name](text) end
  GF.rpt_event(4, "x", nil, 1, "剧情")
  t.equal(seen, { { 4, '["x",null,1,"剧情"]' } })
  t.equal(GF.MSG_QUEUE, { { "x", nil, 1, "剧情" } })
  for _, text in ipairs { "{}", '"x"', "[" } do t.raises("JSON", remote_event, text) end
  t.equal(GF.SerializeEvent({ name = 70000, root = 1 }, nil, 3), { 70000, nil, 3 })
end)

t.case("strict debugging rejects a userdata in a waiting program", function()
  GF.strict_debug = true
  start("story", function(file) GF.case(1, "x") GF.wait_case() note(file) end, io.stdout)
  t.frames()
  trigger("x")
  t.expect_printed("userdata !!")
end)

t.case("a program removed by a condition while an event is matched is not resumed", function()
  for round, order in ipairs { { "removed", "remover" }, { "remover", "removed" } } do
    seen = {}
    for _, name in ipairs(order) do
      if name == "removed" then
        waiter("removed", "x")
      else
        start("remover", function()
          GF.wait1("x", function() GF.remove_program "removed" return true end)
          note "remover"
        end)
      end
    end
    t.frames()
    trigger("x")
    trigger("x")
    t.equal({ seen, GF.program_alive "removed", #GF.get_listering "x" }, { { "remover" }, false, 0 }, round)
  end
end)

t.case("a trigger calls its listeners in turn, and one that waits or raises holds up the rest", function()
  for name, body in pairs {
    low = function() note "low" end,
    first = function() note "first" end,
    second = function() note "second" end,
    weak = function() note "weak" end,
    strong = function() note "strong" end,
    tie = function() note "tie" end,
    waits = function() note "waits" GF.wait1 "go" note "waited" end,
    raises = function() note "raises" error "listener broke" end,
  } do GF.api[name] = body end
  GF.addListener("low", "x", nil, -1)
  GF.addListener("first", "x")
  GF.addListener("second", "x")
  GF.addListener("weak", "x", nil, 1, "g")
  GF.addListener("strong", "x", nil, 2, "g")
  GF.addListener("tie", "x", nil, 2, "g")
  start("story", function() GF.trig_event "x" note "story" end)
  t.frames()
  t.equal(seen, { "tie", "first", "second", "low", "story" })

  seen = {}
  GF.addListener("waits", "y")
  GF.addListener("second", "y")
  start("story", function() GF.trig_event "y" note "story" end)
  t.frames(2)
  t.equal(seen, { "waits" })
  trigger "go"
  t.equal(seen, { "waits", "waited", "second", "story" })

  seen = {}
  GF.addListener("raises", "z")
  GF.addListener("second", "z")
  start("story", function() GF.trig_event "z" note "story" end)
  t.frames()
  t.equal(seen, { "raises" })
  t.expect_printed "listener broke"
  start("careful", function() note(select(2, pcall(GF.trig_event, "z")):match "listener broke") end)
  t.frames()
  t.equal(seen, { "raises", "raises", "listener broke" })

  seen = {}
  function GF.act.acting() GF.trig_event "y" note "acted" end
  GF.RunAction "acting"
  trigger "go"
  t.equal(seen, { "waits", "waited", "second", "acted" })
end)
