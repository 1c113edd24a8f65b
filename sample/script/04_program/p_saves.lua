-- Saving and loading, in either layout. The buttons call these between two logic ticks, when the
-- story is waiting. A program that wants a save of the older layout calls GF.PrepareSave instead.
local GF = require "gf"

local INDEX = 1

-- Also after a login: a player who is online has a save folder of their own.
function GF.api.open_saves()
  GF.InitGlobalInfo()
  GF.SetCurScript(SCENARIO)
  if not NEW_DATA_TEST_QRB then GF.SetCurSaveIdx(INDEX) end
end

local function has_save()
  if NEW_DATA_TEST_QRB then return GF.LoadFile(GF.GetSavePath("save")) end
  return GF.GetSlotList(INDEX)[1]
end

function GF.api.save_game()
  local saved, reason = pcall(GF.Save)
  if saved then return GF.call("notice", "Saved") end
  GF.call("添加提示框", "The game could not be saved.", { { "OK" } })
  GF.errorLog(reason)
end

-- Answers whether the story now goes on from a save.
function GF.api.load_game()
  if not has_save() then return false end
  if not GF.Load(SCENARIO, INDEX) then
    GF.call("添加提示框", "The saved game could not be loaded.", { { "OK" } })
    return false
  end

  -- The older layout has brought the story back in mid-wait, and has asked for the screens. The new
  -- one has brought only the records, so the story begins its scene again.
  if NEW_DATA_TEST_QRB then
    GF.Clean_srED()
    GF.call("系统_还原界面")
    GF.start_program("story")
  end
  GF.call("notice", "Loaded")
  return true
end

-- The older layout calls this at a load: the place to mend what an earlier version has saved.
function GF.api.upgrade(saved_version) end
