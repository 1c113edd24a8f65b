-- The new layout's saves and analytics records.
local t = require "testing"
local persist = require "persist"

NEW_DATA_TEST_QRB = true
require "game"
GF.InitGlobalInfo()
GF.SetCurScript(SCENARIO)

t.case("a static row is saved by reference, and may vanish in an update", function()
  hero().school, hero().hp = GF.QueryName(SCHOOL), 11
  GF.Save()
  assert(GF.Load())
  t.same(hero().school, GF.QueryName(SCHOOL))
  table.remove(require("o_school")[2])
  assert(GF.LoadBuff("", SCENARIO))
  t.equal({ hero().hp, hero().school }, { 11 })
end)

t.case("what cannot be saved or written is an error, and leaves the last save", function()
  hero().hp = 11
  GF.Save()
  hero().hp, hero().on_hit = 12, print
  t.raises("o_role[268500993]._dynamic_on_hit", GF.Save)
  hero().on_hit = nil
  GF.MakeDir(GF.GetSavePath ".save.new")
  t.raises("cannot write", GF.Save)
  assert(GF.Load())
  t.same(hero().hp, 11)
end)

t.case("a damaged save file is named", function()
  GF.Save()
  local path = GF.GetSavePath "save"
  for _, bytes in ipairs { "junk", GF.zip "junk" } do
    GF.WriteFile(path, bytes)
    t.same(GF.Load(), false)
    t.expect_printed(path .. " does not load: ")
  end
end)

t.case("bytes that are refused change nothing", function()
  SERVER_EVENT_SYNC = true
  GF.api["杂项_记录存档时间"] = function() end
  local image, before, gathered = GF.saveScriptData(), hero(), {}
  GF.cacheData = gathered
  package.preload.trap = function() before.hp = 0 end
  local row = {}
  for _, bad in ipairs {
    "junk", image:sub(1, -2), persist.write(7, {}), persist.write({ {} }, {}),
    persist.write({ { o_role = 1 }, {} }, {}), persist.write({ { o_role = { print } }, {} }, {}, true),
    persist.write({ { o_role = { row } }, {} }, { [row] = "trap/#1" }),
  } do
    t.equal({ GF.loadScriptData(bad), GF.LoadBuff(GF.zip(bad)), GF.LoadBuff(bad) }, { false, false, false })
  end
  assert(hero() == before and before.hp == 10 and GF.cacheData == gathered)
  assert(GF.loadScriptData(image) and hero() ~= before and GF.cacheData ~= gathered)
end)

t.case("the server's image, and deleting", function()
  GF.InitSaveInfo()
  t.equal({ select("#", GF.saveScriptData()), GF.loadScriptData(GF.save_ofile()) }, { 0, false })
  SERVER_EVENT_SYNC = true
  GF.api["杂项_记录存档时间"] = function() hero().saved_at = 5 end
  local image = GF.saveScriptData()
  assert(GF.saveInfo == nil and GF.GetSaveInfo())
  hero().saved_at = 6
  assert(GF.loadScriptData(image) and hero().saved_at == 5)

  GF.Save()
  GF.DeleteSave(SCENARIO)
  t.equal({ GF.Load(), GF.GetSaveInfo() }, { false })
  t.expect_printed "Error! Attempt to load nonexistent save file: save"
end)

local function gather_analytics()
  local sent = {}
  NOTIFY_GAMER = { RECORD_OSS_DATA = { id = 0x0344 } }
  VemoOSSLogType = setmetatable({}, { __index = function(_, name) return name:sub(9) end })
  function GF.notify_server_event(notice, code, text)
    t.same(notice, NOTIFY_GAMER.RECORD_OSS_DATA)
    sent[#sent + 1] = code .. " " .. text
  end
  GF.MISC = GF.QueryIndex("o_misc", 1)
  GF.MISC["主角"] = FRIEND
  GF.InitSaveInfo()
  return sent
end

t.case("analytics records", function()
  local sent = gather_analytics()
  function GF.GetEnumValue() return { "hp", "luck" } end
  GF.MISC["当日统计数据"] = { ["铜币重铸"] = 0 }
  GF.Save()
  t.expect_printed "Cannot find call func"

  hero()["等级"], hero()["门派"] = 8, GF.QueryName(SCHOOL)
  GF.SetGlobalValue("千层塔到达最大层数", 3)
  GF.MISC["当日统计数据"] = { ["铜币重铸"] = 3, ["蓝字次数"] = 1 }
  GF.cacheData["地图进入次数统计"] = { cave = 2 }
  GF.cacheData.oss_newbie_record = { { task_id = 12, stage_id = 3, node_index = 1, story_rec = 0 } }
  GF.api["角色_获取角色属性"] = function(role, name) return role[name] end
  GF.api["角色_获取角色属性最大值"] = function(_, name) return name == "生命" and 100 or 50 end
  GF.api["角色_获取武学列表"] = function() return { { root = 77, level = 4 } } end
  GF.api["角色_武学等级"] = function(_, art) return art.level end
  GF.api["叠加等级_获取平台各队友叠加等级"] = function() return { 1, 2 }, 2 end
  GF.api["OSS_角色交互_所有信息"] = function() return {} end
  GF.Save()
  t.equal(sent, {
    "PlayerAttr_Leave 1,0,0,{}",
    "PlayerWuXue_Leave 1,0,{}",
    'PlayerAttr_Leave 8,268697601,3,{"hp":20,"生命上限":100,"真气上限":50}',
    'PlayerWuXue_Leave 8,268697601,{"77":4}',
    'Maze_IntoCount {"cave":2}',
    "PlayerTeam [1,2]",
    "PlayerAct_EquReMake 3,0,0,1",
    "PlayerAct_NPC {}",
    'PlayerNewBie ["12_3_1_0"]',
  })
end)

t.case("an error in the analytics loses neither the save nor the pending record", function()
  gather_analytics()
  GF.api["角色_获取角色属性最大值"] = function() error "no figures" end
  t.raises("no figures", GF.Save)
  assert(GF.GetGlobalValue "存档信息"[SCENARIO] and GF.Load())
end)

t.case("without GF.netMessage a save is written all the same, and the records' loss told once", function()
  local clients_own = GF.notify_server_event
  gather_analytics()
  GF.notify_server_event = clients_own
  hero().hp = 31
  GF.Save()
  GF.Save()
  local told = 0
  for _, line in ipairs(t.take_printed()) do
    if line:find("no GF.netMessage", 1, true) then told = told + 1 end
  end
  hero().hp = 0
  t.equal({ told, GF.Load(), hero().hp }, { 1, true, 31 })
end)
