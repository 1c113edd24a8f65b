-- The second script that runs: it puts up the screens and starts the story.
local GF = require "gf"

print("The Last Ferry " .. require "version")

GF.addUI("v_common")
GF.addUI("v_story")
GF.start_program("story")
