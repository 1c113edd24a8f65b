--[[3104
A slider that only fills from the left, unclamped and without erase mode.
]]
return (require "launcher/c_slider")
