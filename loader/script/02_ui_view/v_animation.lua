--[[2002
Shows one frame-sequence animation of o_animation.
]]
local GF = require "gf"
local c_animation = require "c_animation"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_animation"
root.left, root.right, root.bottom, root.top = -640, 640, -360, 360

local frames = GF.Quad()
root.addChild(frames)
frames.name = "序列帧动画"
frames.left, frames.right, frames.bottom, frames.top = -32, 32, -32, 32
frames.img = 0x33020001

root.c_animation = setmetatable({}, c_animation)
