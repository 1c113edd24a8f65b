-- Paths, the configuration, the platform information and the save info records, in both layouts.
local t = require "testing"

local function start(is_new)
  NEW_DATA_TEST_QRB, SERVER_EVENT_SYNC = is_new, false
  require "game"
  GF.SetCurScript(SCENARIO)
end

local function in_both(name, body)
  t.case(name .. " (older layout)", function() start(false) body(false, "globalInfo") end)
  t.case(name .. " (new layout)", function() start(true) body(true, "globalData") end)
end

local function read(name) return GF.LoadFile(GF.WritePath(name)) end

in_both("paths follow the scenario and the connection", function(is_new)
  t.same(GF.GetSavePath(1.0), GF.WritePath "save/single/272367617/1")
  t.same(GF.GetSavePath("save", 5), GF.WritePath(is_new and "save/single/5/save" or "save/single/272367617/save"))
  GF.set_serverid "ws://gate"
  t.same(GF.GetPlayerInfoPath "x", GF.WritePath "save/single/x", "no player id yet")
  GF.player_id = 42
  t.same(GF.GetPlayerInfoPath "x", GF.WritePath "save/netplay/42/x")
  GF.WriteFile(GF.GetSavePath "y", "made")
  t.same(read "save/netplay/42/272367617/y", "made")
end)

t.case("the configuration keeps what its file held", function()
  start(true)
  local file = "save/config/config.json"
  GF.MakeDirIfNotExist "save/config"
  GF.WriteFile(GF.WritePath(file), '{"volume":3}')
  t.same(GF.GetConfig "volume", nil)
  GF.SetConfig("speed", 2)
  t.raises("JSON", GF.SetConfig, "hook", print)
  GF.SetConfig("speed", 4)
  t.same(read(file), '{"speed":4,"volume":3}')

  for _, text in ipairs { "", '{"volume":', "7" } do
    GF.WriteFile(GF.WritePath(file), text)
    GF.Init_GlobalConfig()
    t.equal({ read(file), GF.GetConfig "volume" }, { "{}" })
  end
  t.equal({ read(file .. ".damaged"), read(file .. ".damaged2") }, { '{"volume":', "7" })
  t.expect_printed "is damaged"
end)

t.case("a folder in the configuration's place is reported once, kept, and the settings are defaults", function()
  start(false)
  GF.MakeDirIfNotExist "save/config/config.json"
  GF.Init_GlobalConfig()
  GF.SetConfig("speed", 2)
  GF.Init_GlobalConfig()
  t.equal({ GF.GetConfig "speed", GF.IsDirExist(GF.WritePath "save/config/config.json") }, { nil, true })
  local told = 0
  for _, line in ipairs(t.take_printed()) do
    if line:find("config.json is a folder", 1, true) then told = told + 1 end
  end
  t.same(told, 1)
end)

t.case("a configuration that cannot be written back at the start leaves the game to start", function()
  start(true)
  GF.MakeDirIfNotExist "save"
  GF.WriteFile(GF.WritePath "save/config", "a file in the folder's place")
  GF.Init_GlobalConfig()
  GF.Init_GlobalConfig()
  t.same(GF.GetConfig "speed", nil)
  t.raises("config.json", GF.SetConfig, "speed", 2) -- a change that is not kept is the caller's
  local told = 0
  for _, line in ipairs(t.take_printed()) do
    if line:find("config.json cannot be written", 1, true) then told = told + 1 end
  end
  t.same(told, 1)
  t.same(read "save/config", "a file in the folder's place")
end)

in_both("ResetSave has the data tables loaded afresh in the older layout only", function(is_new)
  local roles = require "o_role"
  GF.ResetSave()
  t.equal({ require "o_role" == roles, package.loaded.gf == GF, package.loaded.o_role ~= nil },
    { is_new, true, true })
end)

in_both("the platform information goes to its file and the server, and back", function(is_new)
  GF.InitGlobalInfo()
  local defaults = GF.GetSaveGlobalInfo()
  GF.SetGlobalValue("金元宝", 7)
  GF.SetGlobalValue("孩子列表", { 10, 20, {}, ["123"] = 1.5 })
  GF.SetGlobalKeyValue("已解锁剧本", 5)
  GF.SetGlobalKeyValue("已解锁剧本", 6, false)
  GF.SetGlobalKeyValue("金元宝", 1)
  GF.SetGlobalValue("unknown", 1)
  GF.SetGlobalKeyValue("unknown map", 1)
  if not is_new then GF.SaveGlobalInfo() end

  GF.InitGlobalInfo(defaults)
  t.equal({ GF.GetGlobalValue "金元宝", GF.GetGlobalValue "帐号武学等级上限" }, { 0, 30 })
  GF.InitGlobalInfo ""
  t.same(GF.GetGlobalValue "金元宝", is_new and 7 or 0, "an empty buffer")
  GF.InitGlobalInfo()
  t.same(GF.GetGlobalValue "金元宝", 7)
  t.equal(GF.GetGlobalValue "孩子列表", { 10, 20, {}, [is_new and 123 or "123"] = 1.5 })
  t.equal(GF.GetGlobalValue "已解锁剧本", { [5] = true, [6] = false })
  t.equal({ GF.GetGlobalValue "unknown", GF.GetGlobalValue "unknown map", GF.GetGlobalValue "奇经八脉数据" },
    is_new and { 1, { true }, {} } or {})
  t.same(t.printed "ERROR! no key", not is_new)

  SERVER_EVENT_SYNC = nil
  GF.InitGlobalInfo()
  t.same(GF.GetGlobalValue "金元宝", is_new and 0 or 7, "the server is in charge unless it is off")
end)

in_both("a value that the platform information cannot hold is refused where it is set", function(is_new)
  GF.InitGlobalInfo()
  GF.SetGlobalValue("金元宝", 7)
  GF.InitSaveInfo()
  if is_new then GF.Save() end -- which files the scenario's record
  local before = GF.GetSaveGlobalInfo()
  for key, set in pairs {
    ["金元宝"] = function() GF.SetGlobalValue("金元宝", print) end,
    ["孩子列表"] = function() GF.SetGlobalValue("孩子列表", { { print } }) end,
    ["已解锁剧本"] = function() GF.SetGlobalKeyValue("已解锁剧本", 5, print) end,
    ["新的"] = function() GF.SetGlobalKeyValue("新的", 5, io.stdout) end,
    ["存档信息"] = function() GF.SetSaveInfo(SCENARIO, 1, "金钱", print) end,
  } do
    t.raises(key, set)
    t.same(GF.GetSaveGlobalInfo(), before, key)
  end
  if is_new then
    GF.InitSaveInfo() -- a record that waits for the next save
    t.raises("存档信息.272367617.金钱", GF.SetSaveInfo, SCENARIO, 1, "金钱", print)
    GF.Save()
  end
  t.same(GF.GetSaveInfo()["金钱"], 0)
  GF.SetGlobalValue("金元宝", 8)
  GF.SaveGlobalInfo()
  GF.InitGlobalInfo()
  t.same(GF.GetGlobalValue "金元宝", 8)
end)

in_both("damaged platform information destroys nothing", function(is_new, file)
  t.equal(GF.GetGlobalValue "金元宝", not is_new and {} or nil)
  t.same(t.printed "ERROR! no init", is_new)
  GF.InitGlobalInfo()
  GF.SetGlobalValue("金元宝", 7)
  local damaged = GF.GetSaveGlobalInfo():sub(1, -2)
  t.raises("damaged", GF.InitGlobalInfo, damaged)
  if not is_new then
    local code = require("persist").write({ function() end }, {}, true)
    t.raises("other than data", GF.InitGlobalInfo, code)
  end
  t.same(GF.GetGlobalValue "金元宝", 7)

  GF.WriteFile(GF.GetPlayerInfoPath(file), damaged)
  GF.InitGlobalInfo()
  GF.SaveGlobalInfo()
  t.same(GF.GetGlobalValue "金元宝", 0)
  t.same(read("save/single/" .. file .. ".damaged"), damaged)
  t.expect_printed "is damaged"
end)

in_both("save info records", function(is_new)
  GF.InitGlobalInfo()
  GF.SetSaveInfo(SCENARIO, 2, "金钱", 1)
  t.expect_printed "saveinfo is not init!"
  t.same(GF.InitSaveInfo(), true)
  GF.SetSaveInfo(SCENARIO, 4, "金钱", 50)
  GF.SetSaveInfo(SCENARIO, 5, "金绽", 60)
  t.same(t.printed "SetSaveInfo Error!", not is_new)
  local record = GF.GetSaveInfo()
  t.equal({ record["金钱"], record["金绽"], record["当前周目"], record["剧本"] },
    { 50, is_new and 60 or 0, 1, SCENARIO })
  t.same(GF.GetGlobalValue "存档信息"[SCENARIO], not is_new and record or nil, "pending")

  if is_new then
    GF.Save(5)
    t.equal({ GF.GetSaveInfo(5), GF.GetSaveInfo() }, { record })
    GF.InitSaveInfo()
    GF.Save(5)
    t.equal({ GF.GetSaveInfo(5)["金钱"], GF.saveInfo }, { 50 }, "the first record stays")
    GF.SetCurScript(5)
  end
  GF.SaveGlobalInfo()
  GF.InitGlobalInfo()
  t.equal(GF.GetSaveInfo(), record)
  t.same(GF.DeleteSaveInfo(), false)
  t.same(GF.GetSaveInfo(), nil)
  GF.InitGlobalInfo()
  t.equal(GF.GetSaveInfo(), not is_new and record or nil, "whether the file was written")
  GF.is_editor = true
  t.same(GF.GetSaveInfo(), nil)
end)

in_both("after any number of loads the store answers with the loaded records", function()
  GF.InitGlobalInfo()
  GF.SetCurScript(SCENARIO)
  local is_new = GF.NewSave == nil
  local made = { title = "made" }
  GF.addNewInst2Database(made, "o_role")
  local dynamic = GF.createNewInst(FRIEND)
  hero().hp, hero().ally, dynamic.pupil = 11, dynamic, made
  GF.Save(not is_new and 1 or nil)

  for _ = 1, 3 do
    hero().hp, GF.QueryName(SWORD).count = 99, 99
    GF.addNewInst2Database({}, "o_role")
    assert(GF.Load(SCENARIO, 1))
    local roles = GF.DBTable "o_role"
    t.equal({ #roles, roles[1].hp, roles[2].hp, roles[3].title }, { 3, 11, 20, "made" })
    assert(roles[1] == hero() and roles[3] == GF.QueryName(made.name) and roles[3] ~= made)
    assert(hero().ally == GF.QueryName(dynamic.name) and hero().ally.pupil == roles[3])
    t.same(GF.DBTable "o_item"[1].count, 0, "a table that the save does not know")
    if not is_new then t.same(hero().weapon, GF.QueryName(SWORD), "a lazy reference") end
  end
end)
