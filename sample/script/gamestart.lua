-- The second script that runs: it puts up the screens and takes up the story.
local GF = require "gf"

print("The Last Ferry " .. require "version")

GF.addUI("v_common")
GF.addUI("v_story")
GF.call("open_saves")
if not GF.call("load_game") then GF.start_program("story") end

local login_server = require("settings").login_server
if login_server then require("online").log_in(login_server) end
