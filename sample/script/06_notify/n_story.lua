-- Shows the story. A function here runs after the operation of its name. One named after an event
-- runs when a program begins to wait for that event, and gets the case; with "end" added to the
-- name, it runs when the wait is over.
local GF = require "gf"

local function screen()
  return GF.addUI("v_story").c_story
end

function GF.notify.dialogue(case)
  local _, speaker, text = table.unpack(case)
  screen():show_line(speaker, text)
  screen():await_click(true)
end

function GF.notify.dialogueend()
  screen():await_click(false)
end

function GF.notify.choice(case)
  local _, answer, speaker, question = table.unpack(case)
  screen():show_line(speaker, question)
  screen():add_answer(answer)
end

function GF.notify.choiceend()
  screen():clear_answers()
end

function GF.notify.change_coins()
  screen():setData()
end

-- A case saved by an earlier version of the game carries no line.
function GF.notify.buy(case)
  local _, _, speaker, text = table.unpack(case)
  if text then screen():show_line(speaker, text) end
  GF.addUI("v_shop").c_shop:setData()
end

function GF.notify.close_shop()
  GF.removeUI("v_shop")
end

function GF.notify.notice(text)
  screen():show_notice(text)
end

-- After a load. Screens are not saved, but the cases that the story waits on say what they showed.
GF.notify["系统_还原界面"] = function()
  GF.removeUI("v_shop")
  screen():clear_answers()
  screen():await_click(false)
  screen():setData()
  for _, event in ipairs { "dialogue", "choice", "buy" } do
    for _, case in ipairs(GF.get_case(event, {})) do GF.noti_call(event, case) end
  end
end
