-- The older layout's slot files and lists.
local t = require "testing"

NEW_DATA_TEST_QRB = false
require "game"
GF.InitGlobalInfo()
GF.NewSave(SCENARIO, 1)

local function save(hp)
  hero().hp = hp
  GF.Save()
end

local function loaded_hp(required)
  return GF.Load(SCENARIO, 1, required) and hero().hp
end

-- The numbers of the entries, newest first, with a "?" after those that are not verified.
local function listed(index)
  local text = ""
  for _, entry in ipairs(GF.GetSlotList(index or 1)) do
    text = text .. entry.name:sub(3) .. (entry.verified and "" or "?")
  end
  return text
end

local function read(name) return GF.LoadFile(GF.GetSavePath(name)) end
local function write(name, bytes) GF.WriteFile(GF.GetSavePath(name), bytes) end

-- Runs f with the step-th change to the disk failing, which also is how a kill there leaves it.
local function failing_at(step, f, ...)
  for _, name in ipairs { "WriteFile", "RemoveFile" } do
    GF[name] = function(...)
      step = step - 1
      if step == 0 then error "disk full" end
      return require("engine")[name](...)
    end
  end
  local ok, message = pcall(f, ...)
  GF.WriteFile, GF.RemoveFile = nil, nil
  if step <= 0 then t.contains(message, "disk full") end
  return ok
end

t.case("ten slots rotate, and a new save takes the lowest free number", function()
  for hp = 1, 11 do save(hp) end
  t.equal({ listed(), GF.GetSlotList(1).main_save }, { "0987654321", "1_0" })
  GF.DeleteSave(1, "1_0")
  GF.DeleteSave(1, "1_4")
  t.equal({ listed(), GF.GetSlotList(1).main_save, read "1_4" }, { "98765321", "1_9", false })
  save(12)
  save(13)
  t.equal({ listed(), loaded_hp() }, { "4098765321", 13 })

  GF.Save(2)
  t.same(listed(2), "0", "an index that is not the current one")
  GF.FullDeleteSave(1)
  t.equal({ read "1", read "1_9", GF.find_event("save_delete", 1), loaded_hp() }, { false, false, true, false })
  t.expect_printed "nonexistent save file: 1"
end)

t.case("whichever step fails, and however often, the last finished save loads", function()
  for hp = 1, 10 do save(hp) end
  local step = 1
  while not failing_at(step, save, 100 + step) do
    t.same(loaded_hp { verified = true }, 10, step)
    local newest = loaded_hp()
    assert(newest == 10 or newest > 100, "an old save passes for the newest")
    step = step + 1
  end
  t.equal({ step, loaded_hp { verified = true } }, { 7, 107 })

  for _, failing in ipairs { 3, 4 } do
    for _ = 1, 11 do failing_at(failing, save, 200) end
    t.same(loaded_hp { verified = true }, 107, failing)
  end
  t.printed "nonexistent save file"
end)

t.case("a save whose file was never written is not marked verified, and loads pass it quietly", function()
  save(1)
  failing_at(3, save, 2)
  GF.Save(1, true)
  t.equal({ listed(), loaded_hp(), t.printed "nonexistent" }, { "1?0", 1, false })
end)

t.case("a save that cannot be made touches no file", function()
  for hp = 1, 10 do save(hp) end
  local list, oldest = read "1", read "1_0"
  GF.projdata.log = io.stdout
  t.raises("a userdata: value[5].log", GF.Save)
  GF.projdata.log = nil
  GF.PrepareSave { when = print }
  t.raises("value.when", GF.Save)

  function GF.api.hasty() refusal = select(2, pcall(GF.Save)) end
  GF.start_program "hasty"
  t.frames()
  t.contains(refusal, "while the program 'hasty' runs")
  GF.QueryIndex("o_misc", 1).nosave = true
  GF.Save()
  assert(read "1" == list and read "1_0" == oldest)
end)

t.case("a damaged or missing file gives way to the next entry", function()
  save(1)
  function GF.api.dozer() GF.wait_time(1000) end
  GF.start_program "dozer"
  t.frames()
  save(2)
  GF.remove_program "dozer"
  local whole = read "1_1"
  local function flipped(bytes, i)
    return bytes:sub(1, i - 1) .. string.char(bytes:byte(i) ~ 16) .. bytes:sub(i + 1)
  end
  -- Its checksum made good again: the first function's closure claims one more upvalue.
  local persist = require "persist"
  local body = persist.unseal(GF.unzip(whole))
  local dump = assert(body:find("\27Lua", 1, true)) + 33
  local malformed = GF.zip(persist.seal(body:sub(1, dump - 1) .. string.char(body:byte(dump) + 1) .. body:sub(dump + 1)))
  for _, bytes in ipairs {
    "", whole:sub(1, #whole // 2), flipped(whole, #whole // 2), GF.zip(flipped(GF.unzip(whole), 40)), read "1",
    malformed,
  } do
    write("1_1", bytes)
    t.same(loaded_hp(), 1)
  end
  t.expect_printed(GF.GetSavePath "1_1" .. " does not load: ")
  t.expect_printed "malformed code: a closure has other upvalues than its function"
  GF.RemoveFile(GF.GetSavePath "1_1")
  t.same(loaded_hp(), 1)
  t.expect_printed "nonexistent save file: 1_1"
end)

t.case("a list that is damaged, holds code or points elsewhere is rebuilt by size", function()
  for n, size in pairs { [0] = 300, 500, 500 } do write("1_" .. n, ("x"):rep(size)) end
  local persist = require "persist"
  for _, bytes in ipairs {
    "junk",
    GF.zip(persist.write({ { name = "1_0", hook = function() end } }, {}, true)),
    GF.zip(persist.write({ { name = "../globalInfo" } }, {})),
  } do
    write("1", bytes)
    t.same(listed(), "120")
  end
  t.expect_printed(GF.GetSavePath "1" .. " is damaged, and is rebuilt from the slot files: ")
  t.equal(GF.GetSlotList(1)[3], { name = "1_0", verified = true, len = 300 })
  GF.WriteSaveInfo(1)
  t.expect_printed "empty save info file: 1"
end)

t.case("a list whose table claims more than its bytes hold is rebuilt, at little cost", function()
  save(1)
  write("1", GF.zip(require("table_claims").unbacked(8000000, (1 << 22) + 1)))
  local rise, list = t.memory_rise(GF.GetSlotList, 1)
  assert(rise < 64, rise .. " MiB")
  t.same(list[1].name, "1_0")
  t.expect_printed "a table claims more than the bytes that are left"
end)

t.case("a list that is missing or a folder is rebuilt from the slot files, which stay", function()
  -- Bytes that do not compress, so that the slot files' sizes follow them: 1_1 is the largest.
  local seed = 1
  local function noise(count)
    local bytes = {}
    for i = 1, count do
      seed = (seed * 1103515245 + 12345) % 2 ^ 31
      bytes[i] = string.char(seed // 2 ^ 16 % 256)
    end
    return table.concat(bytes)
  end
  for hp, size in ipairs { 1000, 3000, 2000 } do
    GF.projdata.noise = noise(size)
    save(hp)
  end
  local list = GF.GetSavePath "1"
  local function slots()
    local bytes = {}
    for n = 0, 3 do bytes[n + 1] = read("1_" .. n) or "none" end
    return bytes
  end
  local before = slots()

  -- Gone: the list is rebuilt largest first, and a save goes on from it.
  GF.RemoveFile(list)
  t.equal({ listed(), loaded_hp() }, { "120", 2 })
  GF.projdata.noise = noise(500)
  save(4)
  local saved = slots()
  t.equal({ saved[1], saved[2], saved[3], listed(), loaded_hp() }, { before[1], before[2], before[3], "3120", 4 })

  -- A folder: it is kept, read as a missing list, and neither a save nor a deletion touches a file.
  GF.RemoveFile(list)
  GF.MakeDirIfNotExist(list:match "save/.*")
  t.equal({ listed(), loaded_hp() }, { "1203", 2 })
  t.raises("the slot list " .. list .. " is a folder: move it away to save", save, 5)
  t.raises("the slot list " .. list .. " is a folder: move it away to delete a save", GF.DeleteSave, 1, "1_0")
  t.raises("is a folder: move it away to delete a save", GF.FullDeleteSave, 1)
  t.equal(slots(), saved)
  assert(GF.IsDirExist(list), "the folder is kept")
end)

t.case("a load announces itself in order, and starts the save info afresh", function()
  GF.InitSaveInfo()
  GF.SetSaveInfo(SCENARIO, 1, "金钱", 5)
  GF.projdata.chapter = 2
  GF.trig_event "stale"
  GF.Save()
  GF.projdata.chapter = 3

  local seen = {}
  function GF.trig_event_korvath(event) seen[#seen + 1] = table.concat(event, " ") end
  function GF.api.upgrade(version) seen[#seen + 1] = "upgrade " .. version end
  GF.api["系统_还原界面"] = function() seen[#seen + 1] = "screens" end
  assert(GF.Load(SCENARIO, 1))
  t.equal(seen, { "upgrade 1", "loaded 1", "saved 1", "所有动画播放结束", "界面_关闭月度演化", "screens" })
  t.equal({ GF.projdata.chapter, GF.GetSaveInfo()["金钱"], GF.IsEventInQueue "stale" }, { 2, 0, false })
  t.same(GF.MISC, GF.QueryIndex("o_misc", 1))
end)

t.case("the end of a playthrough saves the lasting table only", function()
  GF.QueryName(SWORD).count = 5
  GF.addNewInst2Database({ count = 6 }, "o_item")
  function GF.gameMode() return "2" end
  save(1)
  GF.QueryName(SWORD).count, GF.DBTable "o_item"[2].count, hero().hp = 0, 0, 2
  local context = GF.srED
  t.same(loaded_hp(), 2)
  local items = GF.DBTable "o_item"
  t.equal({ #items, items[1].count, items[2].count }, { 2, 5, 6 })
  t.same(GF.srED, context)
end)

t.case("relation chains are linked to the registered roles", function()
  local stranger = { name = 0x80010005 }
  hero()["关系链"] = { { ["名称"] = { name = FRIEND } }, { ["名称"] = stranger }, {} }
  GF.Save()
  t.same(hero()["关系链"][1]["名称"], GF.QueryName(FRIEND))
  t.same(hero()["关系链"][2]["名称"], stranger)
end)

t.case("a program that sleeps is saved, and one that was removed does not hold up a save", function()
  function GF.api.sleeper() local file = io.stdout GF.wait_time(1000) return file end
  GF.start_program "sleeper"
  t.frames()
  t.contains(select(2, pcall(GF.Save)), "cannot save a userdata: value[8][1][1] (local 'file'")
  GF.remove_program "sleeper"
  GF.Save()
  assert(loaded_hp())
  t.same(GF.GetProgramCount "sleeper", 0)
end)

t.case("a program is saved inside the framework's own functions", function()
  function GF.api.pause() GF.wait1 "go" return "resolved" end
  function GF.notify.shown() GF.wait1 "go" end
  function GF.api.story()
    GF.foreach({ 1, 2 }, function() GF.call("shown") end)
    local row = setmetatable({ __field = { "pause" } }, GF.o_meta)
    outcome = row.field .. GF.call { "pause" }
  end
  GF.start_program "story"
  for _ = 1, 4 do
    t.frames()
    GF.Save()
    assert(GF.Load(SCENARIO, 1) and outcome == nil)
    GF.trig_event "go"
  end
  t.frames()
  t.equal({ outcome, GF.IsNotiCall() }, { "resolvedresolved", false })
end)

t.case("a program can load, and wait while the screens are restored", function()
  steps = {}
  function GF.api.story()
    for i = 1, 3 do GF.wait1 "go" steps[#steps + 1] = i end
  end
  function GF.api.menu()
    local loaded = GF.Load(SCENARIO, 1)
    steps[#steps + 1] = loaded
  end
  GF.api["系统_还原界面"] = function() GF.wait1 "shown" end
  local function send(event) GF.trig_event(event) t.frames() end

  GF.start_program "story"
  send "go"
  GF.Save()
  send "go"
  GF.start_program "menu"
  t.frames()
  GF.Save() -- with the menu still inside Load
  GF.api["系统_还原界面"] = function() end
  assert(GF.Load(SCENARIO, 1))
  send "shown"
  send "go"
  t.equal(steps, { 1, 2, true, 2 })
end)

t.case("a listener of loaded that waits holds up the others; one that raises stops them", function()
  steps = {}
  local function step(text) steps[#steps + 1] = text end
  function GF.api.waits() step "waits" GF.wait1 "go" step "waited" end
  function GF.api.raises() step "raises" error "listener broke" end
  function GF.api.hears() step("hears " .. GF.event_name()) end
  function GF.api.menu() step("loaded " .. tostring(GF.Load(SCENARIO, 1))) end
  GF.addListener("waits", "loaded", nil, 1)
  GF.addListener("hears", "loaded")
  GF.addListener("raises", "saved", nil, 1)
  GF.addListener("hears", "saved")
  GF.Save()
  GF.start_program "menu"
  t.frames()
  t.equal(steps, { "waits", "raises", "loaded true" })
  t.expect_printed "listener broke"
  GF.trig_event "go"
  t.frames()
  t.equal(steps, { "waits", "raises", "loaded true", "waited", "hears loaded" })
end)
