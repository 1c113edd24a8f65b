--[[2001
The screen that the framework expects every game to have: a loading indicator and a prompt.
]]
local GF = require "gf"
local widgets = require "widgets"

local root = widgets.screen("v_common")

local loading = widgets.shade(root, "loading")
widgets.text(loading, "text", { 0, 0, 600, 48 }, { text = "Connecting…", size = 30 })
loading.visible = false

local prompt = widgets.shade(root, "prompt")
widgets.panel(prompt, "panel", { 0, 0, 620, 240 })
widgets.text(prompt, "text", { 0, 36, 556, 120 }, {})
local buttons = widgets.add(prompt, GF.Entity(), "buttons", { 0, -66, 556, 52 })
widgets.attach(buttons, "c_layout_h", { alignment_h = 1, RowSpace = 16 }) -- a row, centred
prompt.visible = false

widgets.attach(root, "c_common")
