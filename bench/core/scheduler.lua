local GF = require "gf"
GF.SetMainloop(GF.main)

function GF.api.every_frame()
  while true do GF.wait1("等待下一帧") end
end

function GF.api.parked(event) GF.wait1(event) end

local function trivial(value) return value end
GF.api.trivial = trivial

local benchmarks = {}

function benchmarks.frames_beside_parked(parked)
  for i = 1, parked do GF.start_program("parked", "event " .. i % 100) end
  for _ = 1, 20 do GF.start_program("every_frame") end
  run_frames(1)
  return run_frames
end

function benchmarks.frames(programs)
  for _ = 1, programs do GF.start_program("every_frame") end
  run_frames(1)
  return run_frames
end

function benchmarks.bare_resumes(per_frame)
  local resume, yield = coroutine.resume, coroutine.yield
  local waiting = coroutine.create(function() repeat yield() until false end)
  return function(count)
    for _ = 1, count * per_frame do resume(waiting) end
  end
end

function benchmarks.call()
  return function(count)
    for i = 1, count do GF.call("trivial", i) end
  end
end

function benchmarks.direct_call()
  return function(count)
    for i = 1, count do GF.api.trivial(i) end
  end
end

function benchmarks.memory_growth(frames)
  function GF.act.blink(managed) GF.AddManageNode(managed) GF.wait_time(20) end
  function GF.api.brief()
    GF.case(1, "never")
    GF.RunAction("blink", { removeFromParent = trivial }, trivial)
    GF.wait1("等待下一帧")
    GF.wait_time(20)
  end
  table.insert(GF.update, function() GF.start_program("brief") end)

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
