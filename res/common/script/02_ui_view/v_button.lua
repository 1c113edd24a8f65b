--[[2101
A button: its image, the mark that the toggled state lays over it, and its text.
]]
local GF = require "gf"
local c_button = require "c_button"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_button"
root.mouseEnabled = true

local img = GF.Quad()
root.addChild(img)
img.name = "img"
img.anchor = 0x64006400
img.right = 0.000
img.top = 0.000

local img_ex = GF.Quad()
root.addChild(img_ex)
img_ex.name = "img_ex"
img_ex.anchor = 0x64006400
img_ex.right = 0.000
img_ex.top = 0.000
img_ex.visible = false

local text = GF.TextQuad()
root.addChild(text)
text.name = "text"
text.anchor = 0x64006400
text.right = 0.000
text.top = 0.000
text.color = 0x0

root.c_button = setmetatable({}, c_button)
root.c_button.text = nil
root.c_button.btn_class = nil
root.c_button.customsize = false
root.c_button.img_normal = nil
root.c_button.color_normal = nil
root.c_button.img_hover = nil
root.c_button.color_hover = nil
root.c_button.audio_hover = nil
root.c_button.img_press = nil
root.c_button.frameList_press = nil
root.c_button.color_press = nil
root.c_button.audio_press = nil
root.c_button.img_disable = nil
root.c_button.color_disable = nil
root.c_button.img_toggle = nil
root.c_button.color_toggle = nil
root.c_button.img_togEx = nil
