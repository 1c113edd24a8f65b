--[[2104
A bar that fills, with a handle.
]]
local GF = require "gf"
local c_slider = require "c_slider"
require "c_button"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_slider"
root.pivotX = 0.000
root.pivotY = 0.000
root.anchor = 0x0
root.right = 418.000
root.top = 22.000
root.mouseEnabled = true

local background = GF.Quad()
root.addChild(background)
background.name = "Background"
background.pivotX = 0.000
background.pivotY = 0.000
background.anchor = 0x64006400
background.right = 0.000
background.top = 0.000
background.img = 0x5625000a

local fill = GF.Quad()
root.addChild(fill)
fill.name = "Fill"
fill.pivotX = 0.000
fill.pivotY = 0.000
fill.anchor = 0x64000000
fill.left = 9.000
fill.right = -9.000
fill.bottom = 2.000
fill.top = -2.000
fill.img = 0x5625000b

local handle = GF.loadUI("v_button")
root.addChild(handle)
handle.name = "Handle"
handle.pivotX = 0.000
handle.pivotY = 0.000
handle.anchor = 0x6464
handle.left = -20.000
handle.right = 51.000
handle.bottom = -1.000
handle.top = 70.000
handle.scaleX = 0.350
handle.scaleY = 0.350
handle.color = 0xfefeff
local handle_img = handle.getChildByName("img")
if handle_img then
  handle_img.pivotX = 0.000
  handle_img.pivotY = 0.000
  handle_img.img = 0x56280018
end
handle.c_button.img_normal = 1445462040.000
handle.c_button.img_hover = 1445462041.000
handle.c_button.img_press = 1445462039.000

root.c_slider = setmetatable({}, c_slider)
root.c_slider.Percent = 0.000
root.c_slider.Direction = nil
root.c_slider.Background = nil
root.c_slider.Fill = nil
root.c_slider.Handle = nil
