--[[210e
An empty container.
]]
local GF = require "gf"

local root = GF.Entity()
GF.cacheUI(root)
root.name = "v_empty"
root.right = 0.000
root.top = 0.000
