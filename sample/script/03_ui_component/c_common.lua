--[[3001
The common screen. The network client calls the two methods with Chinese names.
]]
local GF = require "gf"
local widgets = require "widgets"

local c_common = GF.com()

-- The framework puts this screen on the stage first, under all the others.
function c_common:show(name, shown)
  self.obj.getChildByName(name).visible = shown
  if shown then GF.Stage().addChild(self.obj) end
end

-- Each button is { label, action }, and closes the prompt.
function c_common:prompt(text, buttons)
  local prompt = self.obj.getChildByName("prompt")
  prompt.getChildByName("text").text = text

  local row = prompt.getChildByName("buttons")
  row.removeAllChildren()
  for _, button in ipairs(buttons) do
    local label, action = table.unpack(button)
    widgets.button(row, label, { 0, 0, 200, 52 }, function()
      self:show("prompt", false)
      if action then action() end
    end)
  end
  self:show("prompt", true)
end

-- Shows or hides the loading indicator.
c_common["显示加载中"] = function(self, shown)
  self:show("loading", shown)
end

-- Asks whether to reconnect, or takes that question back.
c_common["询问断线重连"] = function(self, asked)
  if not asked then return self:show("prompt", false) end
  self:prompt("The connection is lost.", {
    { "Try again", GF.setReconnectState },
    { "Leave", GF.coon_timeout_close },
  })
end

return c_common
