--[[3004
Calls `action` when the pointer is pressed and released on the node without leaving it.
]]
local GF = require "gf"

local c_click = GF.com()

function c_click:mouseDown(target)
  self.pressed = target == self.obj
end

function c_click:rollOut()
  self.pressed = false
end

function c_click:mouseUp()
  if not self.pressed then return end
  self.pressed = false
  if self.action then self.action() end
end

return c_click
