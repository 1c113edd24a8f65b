--[[2003
A console: an explanation above an input line.
]]
local GF = require "gf"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_cheat"
root.left, root.right, root.bottom, root.top = -640, 640, -360, 360
root.mouseEnabled = true

local backdrop = GF.Quad()
root.addChild(backdrop)
backdrop.name = "c1"
backdrop.anchor = 0x64006400
backdrop.left, backdrop.right, backdrop.bottom, backdrop.top = -100, 100, -100, 100
backdrop.alpha = 133
backdrop.img = 0x56020003

local explanation = GF.TextQuad()
root.addChild(explanation)
explanation.name = "说明"
explanation.anchor = 0x64646400
explanation.right, explanation.bottom, explanation.top = 0, -631.714, 0
explanation.text = "123"
explanation.font = 0x60160000

local input = GF.TextQuad()
root.addChild(input)
input.name = "内容"
input.anchor = 0x6400
input.right, input.top = 0, 57.143
input.mouseEnabled = true
input.img = 0x56160003
input.text = "123"
input.font = 0x60320000
input.readOnly = false
