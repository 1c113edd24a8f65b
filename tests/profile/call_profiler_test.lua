local t = require "testing"
local work = require "work_folder"
local GF = require "gf"
local profiler = require "gfprofile"

t.pass_processor_seconds(1)

local function report_of(body)
  profiler:onStart()
  body()
  profiler:onStop()
  return GF.LoadFile(work.path("profile.csv"))
end

local function compile(source, name)
  return function() assert(load(source, name or "@timed.lua"))(t.pass_processor_seconds) end
end

t.case("the report counts and times calls in every coroutine, and runs add up", function()
  local work_load = compile([[
    local spend = ...
    local function quick() spend(0.5) end
    local function slow() spend(3) quick() end
    coroutine.wrap(function() quick() slow() end)()]])

  local report = report_of(work_load)
  t.equal(report:match("^[^\n]*"), "Percent,TotalTime,AverageTime,CallCount,Function,Source,Line")
  t.contains(report, "\n100.00,4.000,1.333,3,spend,[C],-1\n")
  t.contains(report, "\n 87.50,3.500,3.500,1,slow,timed.lua,3\n 25.00,1.000,0.500,2,quick,timed.lua,2\n")
  t.same(report:find("onStart"), nil)
  t.same(debug.gethook(), nil)

  t.contains(report_of(work_load), ",2.000,0.500,4,quick,")
  t.equal(profiler.m_reportsByTitle["quick,timed.lua,2"].callcount, 4)
end)

t.case("an outer recursive call adds no time, and a tail call is not counted", function()
  local report = report_of(compile([[
    local spend = ...
    local function down(n) spend(1) if n > 0 then down(n - 1) end end
    local function target() spend(1) end
    local function forward() return target() end
    down(3) forward()]]))
  t.contains(report, ",1.000,0.250,4,down,")
  t.same(report:find("timed.lua,3"), nil)
end)

t.case("a function is not taken for one that was collected before it", function()
  report_of(function()
    for i = 1, 50 do
      load("local function f() end f()", "=chunk" .. i)()
      collectgarbage()
    end
  end)
  for i = 1, 50 do t.equal(profiler.m_reportsByTitle["f,chunk" .. i .. ",1"].callcount, 1) end
end)

t.case("operations are reported under the names in their scripts", function()
  require "p_operations"
  local report = report_of(function()
    for _, name in ipairs { "通用_等待", "indexed", "dotted", "instant", "unknown" } do
      GF.call(name)
    end
  end)
  for line, name in pairs { [5] = "通用_等待", [6] = "indexed", [7] = "dotted", [8] = "f", [9] = "f" } do
    t.contains(report, (",1,%s,script/04_program/p_operations.lua,%d\n"):format(name, line))
  end
  t.expect_printed("p_operations.lua")
end)

t.case("the name lookup takes long paths, and may find nothing", function()
  local long = ("long_"):rep(15) .. ".lua"
  GF.WriteFile(work.path(long), "t['far'] = function() end\nt['torn")
  local function name_of(chunk_name, line)
    local info = debug.getinfo(load("", chunk_name), "S")
    info.name, info.linedefined = "f", line
    return profiler:onFuncRealName(profiler:onFuncTitle(info))
  end

  t.equal(name_of("@" .. long, 1), "far")
  t.equal(name_of("@" .. long, 2), "f")
  t.equal(name_of("@" .. long, 3), "f")
  t.equal(name_of("@missing.lua", 1), "f")
  t.equal(name_of("no_such_prefix", 1), "f")
end)

t.case("the trace mode prints named calls of script files and writes nothing", function()
  local body = load("local function step() end\nstep() pcall(step) math.abs(1)", "@traced.lua")
  t.take_printed()
  profiler:onStart("trace")
  body()
  profiler:onStop("trace")
  t.equal(t.take_printed(), { "body,traced.lua,0", "step,traced.lua,1" })
  t.equal(file_exists("profile.csv"), false)
end)

t.case("the handlers also serve as a script's own hooks", function()
  local body = compile("local spend = ...\nlocal function step() spend(2) end\nstep()")
  debug.sethook(profiler.onProfileHandler, "cr")
  body()
  debug.sethook()
  t.equal(profiler.m_reportsByTitle["step,timed.lua,2"].totaltime, 2)
end)

t.case("it runs on while the frame profiler starts and stops", function()
  local function hook() end
  table.insert(GF.update, function() hook() end)
  GF.call("beginProfile")
  t.contains(report_of(function() t.frames(3) end), ",3,hook,")
end)

t.case("a report that cannot be written is told of, and its rows are kept", function()
  file_isExistOrCreate("profile.csv")
  profiler:onStart()
  profiler:onStop()
  t.expect_printed("cannot write " .. work.path("profile.csv"))
  t.equal(profiler.m_reportsByTitle["onStop,[C],-1"].callcount, 1)
end)

t.case("native operations are reported under their names in the registry", function()
  GF.api.spend, GF.api.absolute = t.pass_processor_seconds, math.abs
  local report = report_of(function()
    GF.call("spend", 2)
    GF.call("absolute", -1)
    GF.call("spend", 1)
  end)
  t.contains(report, ",3.000,1.500,2,spend,[C],-1\n")
  t.contains(report, ",1,absolute,[C],-1\n")
  GF.api.spend, GF.api.absolute = nil, nil
end)
