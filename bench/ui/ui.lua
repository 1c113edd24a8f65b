local GF = require "gf"
local nodes = require "node_helpers"

SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}
GF.isKorvath = true -- as in a game; otherwise nothing empties the hand-off queue
GF.SetMainloop(GF.main)
function print() end -- the periodic collection reports its time

local bench = {}

-- Plain nodes side by side with a button.
function bench.idle_frame(count)
  local screen = GF.addUI("v_empty")
  for i = 1, count do nodes.box(screen, "plain", i % 1280, i % 720, 8, 8) end
  screen.addChild(GF.loadUI("v_button"))
  run_frames(1)
  return run_frames
end

-- A move of a third of a row and its frame, back and forth over the first 100 items.
function bench.scroll_step(items)
  local view = GF.addUI("v_scrollview").c_scrollview
  view.type = 1
  nodes.attach(view.content, "c_layout", { direction = 1, constraint = 1, Count = 3, containVisible = true })
  nodes.attach(view.content, "c_perfectsize", { height = true })
  for _ = 1, 27 do nodes.box(view.content, "item", 0, 0, 100, 50) end
  view:setDataFun(function(node, item) node.d.item = item end)
  view:setDataNum(items)
  view:initUI()
  run_frames(1)
  return function(steps)
    for step = 0, steps - 1 do
      view:setChildPosition(0, step // 60 % 2 == 0 and 20 or -20)
      run_frames(1)
    end
  end
end

-- The peak of the scripts' memory in the last tenth of the rounds against that in the second tenth.
-- The collector runs at its own pace, and a node lives only as long as its script object.
local function growth(rounds, round)
  local peaks = {}
  for i = 0, rounds - 1 do
    round()
    run_frames(1)
    local tenth = i * 10 // rounds + 1
    peaks[tenth] = math.max(peaks[tenth] or 0, collectgarbage("count"))
  end
  return peaks[10] / peaks[2]
end

function bench.add_and_remove(rounds)
  return growth(rounds, function()
    GF.addUI("v_scrollview")
    run_frames(1)
    GF.removeUI("v_scrollview")
  end)
end

-- Without events nothing forces a full collection.
function bench.add_and_remove_silently(rounds)
  GF.is_editor = true
  return bench.add_and_remove(rounds)
end

return bench
