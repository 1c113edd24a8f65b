local GF = require "gf"
GF.SetMainloop(GF.main)

function GF.api.every_frame()
  while true do GF.wait1("等待下一帧") end
end

function GF.api.parked(event) GF.wait1(event) end
function GF.api.parked_again(event)
  while true do GF.wait1(event) end
end
function GF.api.brief() end

local function trivial(value) return value end
local function trivial3(_, _, c) return c end
local function nothing() end
GF.api.trivial, GF.api.trivial3, GF.api.nothing = trivial, trivial3, nothing

local function twin(value) return value end
GF.api.shown, GF.notify.shown = trivial, twin

local benchmarks = {}

-- The figures per program run as many programs in all on both sides, so that the two times
-- compare directly.
local kAllPrograms = 100000

function benchmarks.frames_beside_parked(parked)
  for i = 1, parked do GF.start_program("parked", "event " .. i % 100) end
  for _ = 1, 20 do GF.start_program("every_frame") end
  run_frames(1)
  return run_frames
end

-- Each frame the main thread triggers an event that wakes one of the parked programs, which waits
-- again; so the hand-off queue and its collections take part.
function benchmarks.frames_beside_parked_with_outside_events(parked)
  for i = 1, parked do GF.start_program("parked_again", "event " .. i) end
  for _ = 1, 20 do GF.start_program("every_frame") end
  run_frames(1)
  local woken = 0
  return function(count)
    for _ = 1, count do
      GF.trig_event("event " .. woken % parked + 1)
      woken = woken + 1
      run_frames(1)
    end
  end
end

function benchmarks.frames(programs)
  for _ = 1, programs do GF.start_program("every_frame") end
  run_frames(1)
  return run_frames
end

function benchmarks.frames_per_all(programs)
  for _ = 1, programs do GF.start_program("every_frame") end
  run_frames(1)
  local frames = kAllPrograms // programs
  return function(count) run_frames(count * frames) end
end

-- Programs started in one burst from outside, which end at their first resume.
function benchmarks.bursts_per_all(programs)
  local bursts = kAllPrograms // programs
  return function(count)
    for _ = 1, count * bursts do
      for _ = 1, programs do GF.start_program("brief") end
      run_frames(1)
    end
  end
end

function benchmarks.bare_resumes(per_frame)
  local resume, yield = coroutine.resume, coroutine.yield
  local waiting = coroutine.create(function() repeat yield() until false end)
  return function(count)
    for _ = 1, count * per_frame do resume(waiting) end
  end
end

-- Size -1 stands for an operation with a twin.
local calls = {
  [0] = function(count) for _ = 1, count do GF.call("nothing") end end,
  [1] = function(count) for i = 1, count do GF.call("trivial", i) end end,
  [3] = function(count) for i = 1, count do GF.call("trivial3", i, i, i) end end,
  [-1] = function(count) for i = 1, count do GF.call("shown", i) end end,
}
local direct_calls = {
  [0] = function(count) for _ = 1, count do nothing() end end,
  [1] = function(count) for i = 1, count do trivial(i) end end,
  [3] = function(count) for i = 1, count do trivial3(i, i, i) end end,
  [-1] = function(count) for i = 1, count do trivial(i) twin(i) end end,
}

function benchmarks.call(size) return calls[size] end
function benchmarks.direct_call(size) return direct_calls[size] end

-- Bytes that the work allocates, with the collector stopped, for each of `count` steps.
local function bytes_allocated(count, work)
  collectgarbage()
  collectgarbage("stop")
  work() -- a collection shrinks the VM's stacks, and this grows them again
  local before = collectgarbage("count")
  work()
  local bytes = (collectgarbage("count") - before) * 1024
  collectgarbage("restart")
  return bytes / count
end

function benchmarks.call_garbage()
  local most = 0
  for _, size in ipairs { 0, 1, 3 } do
    most = math.max(most, bytes_allocated(10000, function() calls[size](10000) end))
  end
  return most
end

function benchmarks.resume_garbage(programs)
  for _ = 1, programs do GF.start_program("every_frame") end
  return bytes_allocated(10 * programs, function() run_frames(10) end)
end

function benchmarks.memory_growth(frames)
  function GF.act.blink(managed) GF.AddManageNode(managed) GF.wait_time(20) end
  function GF.api.brief_with_action()
    GF.case(1, "never")
    GF.RunAction("blink", { removeFromParent = trivial }, trivial)
    GF.wait1("等待下一帧")
    GF.wait_time(20)
  end
  table.insert(GF.update, function() GF.start_program("brief_with_action") end)

  local function kibibytes_after(count)
    run_frames(count)
    collectgarbage()
    collectgarbage()
    return collectgarbage("count")
  end
  local before = kibibytes_after(1000)
  return kibibytes_after(frames) - before
end

return benchmarks
