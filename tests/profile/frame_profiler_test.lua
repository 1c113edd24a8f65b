local t = require "testing"
local work = require "work_folder"
local GF = require "gf"

local function session()
  return os.date("profile/%Y-%m-%d_%H%M%S/", t.wall_seconds())
end

local function read(name)
  return GF.LoadFile(work.path(name))
end

-- Has the next frame run `body` as a frame hook.
local function in_next_frame(body)
  local place = #GF.update + 1
  GF.update[place] = function(...)
    GF.update[place] = nil
    return body(...)
  end
end

local function frame(body)
  in_next_frame(body)
  t.frames()
end

local function script(name, source, ...)
  return assert(load(source, "@script/" .. name))(...)
end

t.case("each frame between begin and end gets a duration and a file", function()
  frame(function() GF.call("beginProfile") end)
  t.expect_printed("save duration data to file:\t" .. session() .. "duration.csv")
  frame(function() t.pass_processor_seconds(0.25) end)
  frame(function() GF.call("endProfile") end)
  t.frames()

  t.equal(work.list(session()),
    { "callgrind.lua32.csv", "callgrind.lua48.csv", "config.txt", "duration.csv" })
  t.equal(read(session() .. "config.txt"), "HOT_FUNC")
  t.equal(read(session() .. "duration.csv"), "32,0.250000\n48,0.000000\n")
  t.same(debug.gethook(), nil)
end)

t.case("a second begin moves the frames' files, and the durations only after an end", function()
  GF.call("beginProfile")
  local first = session()
  t.pass_wall_seconds(1)
  GF.call("beginProfile")
  local second = session()
  t.pass_wall_seconds(1)
  frame(function()
    GF.call("endProfile")
    GF.call("beginProfile")
  end)
  t.frames()

  t.equal(read(first .. "duration.csv"), "16,0.000000\n")
  t.equal(work.list(second), { "callgrind.lua16.csv", "config.txt" })
  t.equal(read(session() .. "duration.csv"), "32,0.000000\n")
end)

t.case("a frame is bracketed once, however it ends", function()
  GF.call("beginProfile")
  frame(function() error("broken hook") end)
  t.expect_host_error("broken hook")
  t.same(debug.gethook(), nil)
  frame(function() return true end)
  frame(function()
    GF.main(1)
    t.pass_processor_seconds(1)
  end)
  frame(function() GF.PROFILE_MODE = "TRACE" end)

  t.equal(read(session() .. "duration.csv"),
    "16,0.000000\n32,0.000000\n48,1.000000\n64,0.000000\n")
  t.contains(read(session() .. "callgrind.lua64.csv"), "total=")
end)

t.case("the hot-line report finds the busy line of a program that was already waiting", function()
  script("p_busy.lua", [[
    local GF = ...
    GF.api.busy = function()
      GF.wait1("go")
      for i = 1, 20000 do local _ = i + 1 end
      for i = 1, 200000 do local _ = i + 1 end
    end]], GF)
  GF.start_program("busy")
  t.frames()
  GF.call("beginProfile")
  GF.trig_event("go")
  t.frames()

  local report = read(session() .. "callgrind.lua32.csv")
  local count = report:match("^filename, line, call count\nscript/p_busy.lua, 5, (%d+)\n")
  t.near(tonumber(count), 400, 5)
  local sum = 0
  for each in report:gmatch(", (%d+)\n") do sum = sum + tonumber(each) end
  t.equal(report:match("\ntotal=(%d+)$") + 0, sum)
end)

t.case("sampling sees every line of a short loop, and coroutines that run briefly", function()
  local brief = {}
  for i = 1, 200 do
    brief[i] = coroutine.wrap(load("for i = 1, 100 do end", "@brief.lua"))
  end
  GF.call("beginProfile")
  frame(function()
    script("loop.lua", "local a\nfor i = 1, 100000 do\na = 1\na = 2\na = 3\nend")
    for _, resume in ipairs(brief) do resume() end
  end)

  local report = read(session() .. "callgrind.lua16.csv")
  for line = 2, 5 do t.contains(report, "script/loop.lua, " .. line) end
  t.contains(report, "brief.lua, 1")
end)

t.case("the duration mode gives time by function", function()
  GF.PROFILE_MODE = "DURATION_FUNC"
  GF.call("beginProfile")
  frame(function()
    script("timed.lua", [[
      local spend = ...
      local function quick() spend(1) for i = 1, 9000 do end end
      local function slow() spend(2) for i = 1, 2000 do end end
      quick() slow() slow()]], t.pass_processor_seconds)
  end)

  local report = read(session() .. "callgrind.lua16.csv")
  t.contains(report, "function,filename,line,seconds,samples\nslow,script/timed.lua,3,4.000000,")
  t.contains(report, "\nquick,script/timed.lua,2,1.000000,")
end)

t.case("output that cannot be written stops the profiling and not the game", function()
  GF.call("beginProfile")
  work.remove("profile")
  t.frames()
  t.expect_printed("profiling stopped: cannot write " .. work.path(session() .. "duration.csv"))
  t.equal({ GF._isProfiling, (debug.gethook()) }, { false })

  GF.WriteFile(work.path("profile"), "in the way")
  GF.call("beginProfile")
  t.expect_printed("config.txt: Not a directory")
  t.equal(GF._isProfiling, false)
end)

t.case("the global file functions work in the working folder", function()
  t.equal({ file_exists("profile/"), file_exists("made") }, { true, false })
  file_isExistOrCreate("made")
  t.equal(GF.IsDirExist(work.path("made")), true)
end)

t.case("dump sorts and aligns keys, and ends cycles and deep branches", function()
  local value = { [10] = math.huge, [9] = -1.5, path = "a\\b", on = true, deep = { {} } }
  value.me = value
  t.take_printed()
  GF.dump(value, nil, 2)
  t.equal(table.concat(t.take_printed(), "\n"), [[
dumpToJson to begin...
{
'<var>' : {
 9      : -1.5,
 10     : 'inf',
 'deep' : {
  1 : '*MAX NESTING*',
 },
 'me'   : '*REF*',
 'on'   : true,
 'path' : 'a\\b',
},
}

]])
end)

t.case("a sampler setting that cannot be used is refused where it is set", function()
  local settings = require "gfengineprofile"
  for _, wrong in ipairs { 2 ^ 40, 1.5, 0, "many" } do
    t.raises("HOT_FUNC_SAMPLE_COUNT must be a whole number", function()
      settings.HOT_FUNC_SAMPLE_COUNT = wrong
    end)
  end
  t.raises("PROFILE_FILE_NAME must be a text", function() settings.PROFILE_FILE_NAME = 5 end)
  t.equal(settings.HOT_FUNC_SAMPLE_COUNT, 1000)
  local ran = 0
  table.insert(GF.update, function() ran = ran + 1 end)
  GF.call("beginProfile")
  t.frames(2)
  GF.call("endProfile")
  t.equal(ran, 2)
  settings.HOT_FUNC_SAMPLE_INTERVAL = 0
  local listed = {}
  for name in pairs(settings) do listed[#listed + 1] = name end
  table.sort(listed)
  t.equal(listed, { "HOT_FUNC_SAMPLE_COUNT", "HOT_FUNC_SAMPLE_INTERVAL", "PROFILE_FILE_NAME",
    "PROFLIE_FOLDER" })
end)
