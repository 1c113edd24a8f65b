--[[3101
A button without a press counter: it takes every release for a click.
]]
return (require "launcher/c_button")
