local GF = require "gf"
local profiler = require "gfprofile"

local function fibonacci(n)
  if n < 2 then return n end
  return fibonacci(n - 1) + fibonacci(n - 2)
end

local function work(rounds)
  for _ = 1, rounds do fibonacci(15) end
end

-- The call profiler's counting, as a script would write it.
local rows = {}
local function script_hook(event)
  if event == "tail call" then return end
  local info = debug.getinfo(2, "nS")
  local title = ("%s,%s,%s"):format(info.name or "anonymous", info.short_src, info.linedefined)
  local row = rows[title]
  if not row then
    row = { callcount = 0, totaltime = 0, calltime = 0 }
    rows[title] = row
  end
  if event == "call" then
    row.calltime, row.callcount = os.clock(), row.callcount + 1
  elseif row.calltime > 0 then
    row.totaltime, row.calltime = row.totaltime + os.clock() - row.calltime, 0
  end
end

-- Each switches a tool on, and answers the work.
local cases = {}

function cases.unprofiled()
  return work
end

for _, mode in ipairs { "HOT_FUNC", "DURATION_FUNC" } do
  cases[mode] = function()
    GF.PROFILE_MODE = mode
    GF.call("beginProfile")
    GF.beginProfileBinary("0")
    return work
  end
end

function cases.call_profiler()
  profiler:onStart()
  return work
end

function cases.script_hook()
  debug.sethook(script_hook, "cr")
  return work
end

return cases
