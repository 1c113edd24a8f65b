-- The older layout's frame hook, and the replay after a load.
local t = require "testing"

NEW_DATA_TEST_QRB = false
require "game"
GF.InitGlobalInfo()
GF.NewSave(SCENARIO, 1)

local kMarker = { "系统_计数式战斗前存档请求" }

t.case("a prepared save is taken at the next frame if it is allowed, and is always answered", function()
  answers = {} -- a global, which a load does not replace
  function GF.api.listener()
    while true do GF.wait1 "saved" answers[#answers + 1] = { GF.event_info() } end
  end
  GF.start_program "listener"
  local function saves_after(extra)
    GF.PrepareSave(extra)
    t.frames(2)
    return #GF.GetSlotList(1)
  end
  t.same(saves_after(), 0)
  GF.SetCanSave(true)
  t.same(saves_after { chapter = 1, name = "mine", verified = false }, 1)
  t.same(saves_after { chapter = 2 }, 2)
  GF.api["动画是否正在播放"] = function() return true end
  t.same(saves_after(), 2)
  GF.api["动画是否正在播放"], GF.projdata.file = function() end, io.stdout
  t.same(saves_after(), 2)
  t.expect_printed "A save to"
  GF.projdata.file = nil
  t.equal(GF.GetSlotList(1)[2], { name = "1_0", verified = true, chapter = 1 })
  t.equal({ GF.Load(SCENARIO, 1, { chapter = 3 }), GF.Load(SCENARIO, 1, { chapter = 1 }) }, { false, true })
  t.frames()

  -- What `saved` carries, as docs/saves.md tables it: nothing after a save that was taken or
  -- skipped, false and the reason after one that failed, and the index after a load.
  t.equal({ table.unpack(answers, 1, 4) }, { {}, {}, {}, {} })
  t.equal({ answers[5][1], #answers }, { false, 6 })
  t.contains(answers[5][2], "cannot save a userdata")
  t.equal(answers[6], { 1 })
end)

t.case("verify_save runs one verified pass", function()
  GF.Save()
  GF.WriteSaveInfo(1, { { name = "1_0", verified = false } })
  GF.verify_save = true
  t.frames()
  assert(GF.GetSlotList(1)[1].verified and not GF.verify_save)
end)

-- Replays `log` after a save that was taken when it had `mark` entries.
local function replay(log, mark)
  local triggered, times = {}, {}
  GF.mainThreadEventList = table.move(log, 1, mark, 1, {})
  GF.Save()
  GF.mainThreadEventList = log
  function GF.trig_event_korvath(event)
    if not GF.needLoadEventFile and not event[1]:find "下一帧" then
      assert(not GF.GetCanSave())
      triggered[#triggered + 1] = event
    end
  end
  GF.update[#GF.update + 1] = function(time) times[#times + 1] = time end
  assert(GF.Load(SCENARIO, 1))
  assert(GF.needLoadEventFile and GF.GetCanSave())
  return triggered, times
end

t.case("the events between the save and the last marker are triggered again", function()
  local log = { { "A" }, { "B" }, { "C", HERO, nil, 9999 }, kMarker, { "D" }, kMarker, { "E" } }
  local triggered, times = replay(log, 2)
  t.equal({ #log, #triggered, triggered[1][4], triggered[2][1], times }, { 5, 2, 9999, "D", { 1, 1 } })
  t.same(triggered[1][2], hero())

  log = { kMarker, { "A" }, { "B" } }
  t.equal({ (replay(log, 1)), log }, { {}, { kMarker } })
end)

t.case("a save mark belongs to its scenario as well as its slot", function()
  local log = { { "A" }, { "B" }, { "C" }, kMarker }
  for _, save in ipairs { { SCENARIO, 1 }, { SCENARIO + 1, 3 } } do
    local scenario, mark = table.unpack(save)
    GF.NewSave(scenario, 1)
    GF.mainThreadEventList = table.move(log, 1, mark, 1, {})
    GF.Save()
  end
  GF.mainThreadEventList = log
  local triggered = {}
  function GF.trig_event_korvath(event)
    if not GF.needLoadEventFile and not event[1]:find "下一帧" then triggered[#triggered + 1] = event[1] end
  end
  assert(GF.Load(SCENARIO, 1))
  t.equal(triggered, { "B", "C" })
end)

t.case("the replay runs frames until each event is dealt with, or a wait is exclusive", function()
  local busy = 0
  function GF.FindAction()
    busy = (busy + 1) % 3
    return busy ~= 0
  end
  t.equal(select(2, replay({ { "A" }, { "B" }, kMarker }, 0)), { 1, 30, 330, 1, 630, 930 })

  function GF.FindAction() return true end
  function GF.api.modal() GF.wait1 "A" GF.wait1 { "never", mono = true } end
  GF.start_program "modal"
  t.frames()
  t.equal(select(2, replay({ { "A" }, { "B" }, kMarker }, 0)), { 1, 30, 1, 330 })
end)

t.case("a replay that hangs or fails leaves saving allowed", function()
  function GF.FindAction() return true end
  replay({ { "A" }, kMarker }, 0)
  t.expect_printed "gives up waiting"

  GF.update[#GF.update + 1] = function() error "broken frame" end
  t.raises("broken frame", replay, { { "A" }, kMarker }, 0)
  assert(GF.needLoadEventFile and GF.GetCanSave())
end)
