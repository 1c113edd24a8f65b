--[[2002
The main screen: the scenery, the hero's purse, the dialogue and the answers to choose from.
]]
local GF = require "gf"
local widgets = require "widgets"

local SCENERY = 0x56000001
local TITLE = "The Last Ferry " .. require "version"

local root = widgets.screen("v_story")
widgets.image(root, "scenery", widgets.FULL_SCREEN, SCENERY)
widgets.text(root, "title", { 380, 304, 400, 32 },
  { text = TITLE, size = 20, color = widgets.DIM, align = widgets.RIGHT })

local status = widgets.panel(root, "status", { -430, 304, 300, 56 })
widgets.text(status, "hero", { 0, 0, 256, 56 }, { size = 24, align = widgets.LEFT })
widgets.text(status, "coins", { 0, 0, 256, 56 },
  { size = 24, color = widgets.GOLD, align = widgets.RIGHT })

widgets.button(root, "Save", { -208, 304, 112, 56 }, function() GF.call("save_game") end)
widgets.button(root, "Load", { -84, 304, 112, 56 }, function() GF.call("load_game") end)
widgets.text(root, "notice", { 96, 304, 200, 56 },
  { size = 22, color = widgets.GOLD, align = widgets.LEFT })

local dialogue = widgets.panel(root, "dialogue", { 0, -256, 1160, 152 })
widgets.text(dialogue, "speaker", { 0, 44, 1096, 32 },
  { size = 24, color = widgets.GOLD, align = widgets.LEFT })
widgets.text(dialogue, "line", { 0, -18, 1096, 76 }, { align = widgets.TOP_LEFT })
widgets.text(dialogue, "hint", { 0, -54, 1096, 24 },
  { text = "Click to go on", size = 18, color = widgets.DIM, align = widgets.RIGHT })

local answers = widgets.add(root, GF.Entity(), "answers", { 400, -14, 360, 300 })
widgets.attach(answers, "c_layout_v", { alignment_v = 2, ColSpace = 12 }) -- a column, at the bottom

widgets.attach(root, "c_story")
