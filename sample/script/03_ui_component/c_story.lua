--[[3002
The main screen. It shows what it is told, and reports what the player does as events.
]]
local GF = require "gf"
local widgets = require "widgets"

local c_story = GF.com()

function c_story:init()
  self.status = self.obj.getChildByName("status")
  self.dialogue = self.obj.getChildByName("dialogue")
  self.answers = self.obj.getChildByName("answers")
  widgets.on_click(self.obj, function() GF.trig_event("dialogue") end)
  self:await_click(false)
  self:setData()
end

function c_story:setData()
  local hero = GF.QueryName(HERO)
  self.status.getChildByName("hero").text = hero.title
  self.status.getChildByName("coins").text = "Coins: " .. hero.coins
end

-- A line that is shown already does not fade in again.
function c_story:show_line(speaker, text)
  local name = self.dialogue.getChildByName("speaker")
  local line = self.dialogue.getChildByName("line")
  local title = speaker and GF.QueryName(speaker).title or ""
  if line.text == text and name.text == title then return end
  name.text = title
  line.text = text
  line.alpha = 0
  GF.Tween("alpha", 200, line, 255)
end

function c_story:show_notice(text)
  local notice = self.obj.getChildByName("notice")
  notice.text = text
  notice.alpha = 255
  GF.Tween("alpha", 3000, notice, 0)
end

function c_story:await_click(awaited)
  self.obj.mouseEnabled = awaited
  self.dialogue.getChildByName("hint").visible = awaited
end

function c_story:add_answer(answer)
  widgets.button(self.answers, answer, { 0, 0, self.answers.width, 56 }, function()
    GF.trig_event("choice", answer)
  end)
end

function c_story:clear_answers()
  self.answers.removeAllChildren()
end

return c_story
