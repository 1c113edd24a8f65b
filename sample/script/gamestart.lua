-- The second script that runs: it puts up the screens and starts the story.
local GF = require "gf"

print("The Last Ferry " .. require "version")

GF.addUI("v_common")
GF.addUI("v_story")
GF.start_program("story")

local login_server = require("settings").login_server
if login_server then require("online").log_in(login_server) end
