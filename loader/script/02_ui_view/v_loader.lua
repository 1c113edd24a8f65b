--[[2001
The loading screen.
]]
local GF = require "gf"
local c_layout_v = require "c_layout_v"
local c_loader = require "c_loader"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_loader"
root.left, root.right, root.bottom, root.top = -640, 640, -360, 360

local background = GF.Quad()
root.addChild(background)
background.name = "背景"
background.anchor = 0x64006400
background.right, background.top = 0, 0
background.img = 0x56000001

local chooser = GF.Entity()
root.addChild(chooser)
chooser.name = "项目选择"
chooser.anchor = 0x64006400
chooser.right, chooser.top = 0, 0
chooser.visible = false

local buttons = GF.Entity()
chooser.addChild(buttons)
buttons.name = "项目按钮"
buttons.anchor = 0x64006400
buttons.right, buttons.top = 0, 0

local button = GF.loadUI("v_button")
buttons.addChild(button)
button.name = "项目"
button.left, button.right, button.bottom, button.top = -200, 200, -50, 50
local label = button.getChildByName("text")
label.text = "项目"
label.wrap = true
label.font = 0x60440000
button.c_button.text = "项目"
button.c_button.customsize = true
button.c_button.color_normal = 0xffffff

buttons.c_layout_v = setmetatable({}, c_layout_v)
local column = buttons.c_layout_v
column.alignment_h, column.alignment_v = 1, 1
column.ColSpace = 10
column.startSpaceX, column.startSpaceY = 0, 0
column.changePivot, column.changeAnchor = false, false

local percent = GF.TextQuad()
root.addChild(percent)
percent.name = "当前进度"
percent.left, percent.right, percent.bottom, percent.top = -100, 100, 0, 100
percent.visible = false
percent.text = "0 %"
percent.font = 0x60500000

local status = GF.TextQuad()
root.addChild(status)
status.name = "进度说明"
status.anchor = 0x32326400
status.right, status.bottom, status.top = 0, -110, -10
status.text = "正在检查更新"
status.font = 0x60300000

root.c_loader = setmetatable({}, c_loader)
