--[[2102
A window over a larger content, with a vertical scrollbar.
]]
local GF = require "gf"
local c_scrollview = require "c_scrollview"
require "c_button"

local root = GF.Quad()
GF.cacheUI(root)
root.name = "v_scrollview"
root.left = -196.611
root.right = 216.389
root.bottom = -225.722
root.top = 217.278
root.mouseEnabled = true

local mask = GF.Quad()
root.addChild(mask)
mask.name = "mask"
mask.anchor = 0x64006400
mask.right = 0.000
mask.top = 0.000
mask.mouseEnabled = true
mask.mask = 128
mask.img = 0x56060001

local content = GF.Quad()
root.addChild(content)
content.name = "content"
content.pivotX = 0.000
content.pivotY = 1.000
content.anchor = 0x64640000
content.right = 413.000
content.top = 0.000

local slider = GF.loadUI("v_empty")
root.addChild(slider)
slider.name = "slider"
slider.pivotX = 0.000
slider.pivotY = 0.000
slider.anchor = 0x64006464
slider.right = 6.000
slider.visible = false

local track = GF.Quad()
slider.addChild(track)
track.name = "背景"
track.anchor = 0x64006400
track.right = 0.000
track.top = 0.000
track.img = 0x5622007f

local handle = GF.loadUI("v_button")
slider.addChild(handle)
handle.name = "按钮"
handle.pivotY = 1.000
handle.anchor = 0x64646400
handle.right = 0.000
handle.bottom = -97.000
handle.top = 0.000
local handle_img = handle.getChildByName("img")
if handle_img then
  handle_img.img = 0x56220080
end
handle.c_button.customsize = true
handle.c_button.img_normal = 1445068928.000
handle.c_button.img_hover = 1445068929.000
handle.c_button.img_press = 1445068928.000

root.c_scrollview = setmetatable({}, c_scrollview)
root.c_scrollview.Horizontal = false
root.c_scrollview.Vertical = true
root.c_scrollview.Sensitivity = 10.000
root.c_scrollview.type = 0.000
root.c_scrollview.autoMove = nil
