--[[2101
The library's button, with black for the normal text colour.
]]
local GF = require "gf"

local root = GF.loadUI("library/v_button")
GF.cacheUI(root)
root.c_button.color_normal = 0.000
