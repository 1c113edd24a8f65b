--[[2003
The pedlar's wares, in a scroll list whose few rows are reused for all the items.
]]
local GF = require "gf"
local widgets = require "widgets"

local ROW_WIDTH, ROW_HEIGHT, GAP = 480, 52, 8
local ROWS_IN_VIEW = 6
local POOLED = 1 -- the scroll view's type

local root = widgets.screen("v_shop")
widgets.shade(root, "shade")
local panel = widgets.panel(root, "panel", { 0, 0, 560, 540 })
widgets.text(panel, "title", { 0, 228, 496, 40 },
  { text = "The pedlar's wares", size = 28, align = widgets.LEFT })
widgets.text(panel, "coins", { 0, 228, 496, 40 },
  { size = 24, color = widgets.GOLD, align = widgets.RIGHT })
widgets.button(panel, "Leave", { 0, -216, 200, 52 }, function() GF.trig_event("leave_shop") end)

local list = widgets.add(panel, GF.loadUI("v_scrollview"), "list",
  { -3, 12, ROW_WIDTH + GAP, ROWS_IN_VIEW * (ROW_HEIGHT + GAP) - GAP })
list.c_scrollview.type = POOLED
list.c_scrollview.Sensitivity = 30

-- The pool is one row more than the window shows, laid out in child order.
local content = list.getChildByName("content")
for _ = 1, ROWS_IN_VIEW + 1 do
  local row = widgets.button(content, "row", { 0, 0, ROW_WIDTH, ROW_HEIGHT })
  local label = row.getChildByName("text")
  label.align, label.alignOffset = widgets.LEFT, 20
  widgets.text(row, "price", { 0, 0, ROW_WIDTH - 40, ROW_HEIGHT },
    { size = 22, align = widgets.RIGHT })
end
widgets.attach(content, "c_layout",
  { direction = 1, constraint = 1, Count = 1, ColSpace = GAP, containVisible = true })
widgets.attach(content, "c_perfectsize", { height = true })

widgets.attach(root, "c_shop")
