local t = require "testing"
local work = require "work_folder"
local settings = require "settings"
local GF = require "gf"

local BEFORE = "profile/snapshot-[1-Before].txt"

local function read(name)
  return GF.LoadFile(work.path(name))
end

-- Path to "type references".
local function objects_in(name)
  local objects = {}
  for kind, references, path in read(name):gmatch("\n%d+\t(%a+)\t(%d+)\t([^\n]*)") do
    objects[path] = kind .. " " .. references
  end
  return objects
end

local function comparison(suffix)
  local stamp = os.date("%Y-%m-%d_%H%M%S", t.wall_seconds())
  return objects_in(("profile/snapshot-[Compared]-%s%s.txt"):format(stamp, suffix or ""))
end

t.case("the comparison shows what leaked, and not what was there or only moved", function()
  local leaked = {}
  cache, moving = {}, {}
  for i = 1, 100 do cache[i] = {} end
  GF.call("BeginSnaoshot")

  moved, moving = moving, nil
  -- The new tables take the old ones' paths, and most likely their addresses.
  for i = 1, 100 do cache[i] = nil end
  collectgarbage()
  for i = 1, 100 do cache[i], leaked[("_G.cache[%d]"):format(i)] = {}, "table 1" end
  GF.call("EndSnaoshot")

  t.equal(comparison(), leaked)
  t.expect_printed("Dump memory snapshot information finished! ")

  later = {}
  GF.call("EndSnaoshot")
  t.equal({ comparison()["_G.later"], comparison("-2")["_G.later"] }, { nil, "table 1" })
end)

t.case("a path says what keeps an object alive, and finding it runs no metamethod", function()
  do
    local secret, shared, strongly_held = {}, {}, {}
    local function refuse() error("a metamethod ran") end
    x = {
      closure = function() return secret end,
      keyed = { [setmetatable({}, { __tostring = refuse, __pairs = refuse })] = true },
      ["two\nlines"] = {},
      one = shared,
      two = shared,
      a_weak = setmetatable({ strongly_held }, { __mode = "v" }),
      strong = { { strongly_held } },
      fresh = coroutine.create(function() end),
      waiting = coroutine.create(function() local held = {} coroutine.yield() end),
    }
  end
  coroutine.resume(x.waiting)
  GF.call("BeginSnaoshot")

  local objects = objects_in(BEFORE)
  for path, wanted in pairs {
    ["_G.x.closure<upvalue secret>"] = "table 1",
    ["_G.x.keyed<key><metatable>"] = "table 1",
    ["_G.x.two\\010lines"] = "table 1",
    ["_G.x.one"] = "table 2",
    ["_G.x.strong[1][1]"] = "table 1",
    ["_G.x.fresh<function>"] = "function 1",
    ["_G.x.waiting<local held>"] = "table 1",
  } do
    t.equal(objects[path], wanted, path)
  end
end)

t.case("a long chain neither overflows the stack nor swells the file", function()
  for _ = 1, 5000 do chain = { next = chain } end
  GF.call("BeginSnaoshot")
  assert(#read(BEFORE) < 5000 * 500)
end)

t.case("a snapshot of an earlier run is compared by paths", function()
  old = {}
  GF.call("BeginSnaoshot")
  GF.WriteFile(work.path(BEFORE), (read(BEFORE):gsub("run %x+", "run 0"):gsub("\n%d+", "\n0")))
  new = {}
  GF.call("EndSnaoshot")
  t.equal({ comparison()["_G.old"], comparison()["_G.new"] }, { nil, "table 1" })
end)

t.case("a missing folder, a missing first snapshot and a damaged one are errors", function()
  settings.snapshot_folder = "elsewhere/"
  t.raises("elsewhere/snapshot-[1-Before].txt", GF.call, "BeginSnaoshot")

  settings.snapshot_folder = nil
  t.raises("there is no snapshot " .. work.path(BEFORE), GF.call, "EndSnaoshot")
  t.equal(work.list("profile"), { "snapshot-[2-After].txt" })

  GF.WriteFile(work.path(BEFORE), read("profile/snapshot-[2-After].txt"):sub(1, -2))
  t.raises("is damaged", GF.call, "EndSnaoshot")
end)

t.case("the operation collectgarbage tells how much it freed", function()
  collectgarbage("stop")
  local _ = #("x"):rep(4 * 1024 * 1024)
  t.take_printed()
  GF.call("collectgarbage")
  local old, now = table.concat(t.take_printed(), "\n"):match("^old mb:\t(.+)\nnow mb:\t(.+)$")
  assert(old - now >= 4)
end)
