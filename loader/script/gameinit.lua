-- Prepares the engine, and loads the framework with the launcher's tables and operations.
local engine = require "engine"
local GF = require "gf"
require "co"

Config = { W = 1280, H = 720 }
Config.HALF_W = Config.W / 2
Config.HALF_H = Config.H / 2

engine.SetSizeMode(1)
engine.SetResourceSize(Config.W, Config.H)

local BACKGROUND = 0x56000001
engine.addImage(BACKGROUND, BACKGROUND)

GF.loadGrid9(require "o_image")
GF.loadFont(require "o_font")
GF.loadFontStyle(require "o_fontstyle")
require "require_o_p"

engine.SetTextRecording(true)
engine.SetDefaultAnim("prepare")
engine.SetMainloop(GF.main)
