-- The first script that runs: it loads the framework and the game, and prepares the engine.

-- The framework reads this flag while it loads, so it comes before anything requires "gf".
NEW_DATA_TEST_QRB = require("settings").new_data_layout

local GF = require "gf"
GF.isKorvath = true -- a game, as opposed to a launcher or a tool

-- The events that make an autosave due: at once, or after SAVE_EVENT_COUNT of them.
SAVE_EVENT_LIST = {}
SAVE_EVENT_COUNT_LIST = {}

SERVER_EVENT_SYNC = false -- progress is kept on this machine, not on a server

GF.SetResourceSize(1280, 720)
GF.loadGrid9(require "o_image")

require "p_common"
require "p_saves"
require "p_story"
require "n_story"

GF.SetMainloop(GF.main)
