--[[3102
A scroll view that takes the pointer at the press, and drags from the first move.
]]
return (require "launcher/c_scrollview")
