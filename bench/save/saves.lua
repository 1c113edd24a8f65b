-- A game in which every record has been changed, with one waiting program for each fifty of them.
-- The peer that a save is measured against does what a game would do without the framework: the
-- same records as plain tables, as JSON in a file that is written, synced and renamed into place.
local json = require "json"

local kScenario, kFirstRole = 0x103c0001, 0x10010001

local function start(is_new, count)
  NEW_DATA_TEST_QRB, SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = is_new, {}, {}
  local rows = {}
  for i = 1, count do rows[i] = { name = kFirstRole + i - 1, hp = 10 } end
  package.loaded.luaid = { [0x1001] = "o_role", [0x100f] = "o_misc" }
  package.loaded.o_role = { "o_role", rows }
  package.loaded.o_misc = { "o_misc", { { name = 0x100f0001 } } }

  local GF = require "gf"
  GF.InitGlobalInfo()
  GF.SetCurScript(kScenario)
  for i, role in ipairs(GF.DBTable "o_role") do
    role.hp, role.speed, role.title, role.bag = i, i / 8, "侠客" .. i, { i, i + 1, i + 2 }
  end
  if is_new then return GF end

  function GF.api.talk(role) GF.wait1("talk", role) end
  function GF.api.quest(role) for _ in ipairs(role.bag) do GF.call("talk", role) end end
  for i = 1, count // 50 do GF.start_program("quest", GF.QueryIndex("o_role", i)) end
  GF.main(0)
  return GF
end

-- What the save holds of the records: each instance's own fields, copied into plain tables.
local function plain(value)
  if type(value) ~= "table" then return value end
  local copy = {}
  for key, field in next, value do copy[key] = plain(field) end
  return copy
end

local function peer_file(GF) return GF.WritePath "records.json" end

local function write_json(GF, records) GF.WriteFile(peer_file(GF), json.encode(records)) end

local function repeating(work, ...)
  local a, b = ...
  return function(times) for _ = 1, times do work(a, b) end end
end

local function saving(is_new, index)
  return function(count) return repeating(start(is_new, count).Save, index) end
end

local function loading(is_new, index)
  return function(count)
    local GF = start(is_new, count)
    GF.Save(index)
    return repeating(function() assert(GF.Load(kScenario, index)) end)
  end
end

return {
  save_store = saving(true),
  load_store = loading(true),
  save_slot = saving(false, 1),
  load_slot = loading(false, 1),
  write_json = function(count)
    local GF = start(true, count)
    return repeating(write_json, GF, plain(GF.newinst_cache))
  end,
  read_json = function(count)
    local GF = start(true, count)
    write_json(GF, plain(GF.newinst_cache))
    return repeating(function() json.decode(GF.LoadFile(peer_file(GF))) end)
  end,
}
