local t = require "testing"
local GF = require "gf"
local nodes = require "node_helpers"
local box, attach = nodes.box, nodes.attach

-- A 400 x 300 node on the stage whose children have the given sizes.
local function holder(sizes)
  local node = box(GF.Stage(), "holder", 0, 0, 400, 300)
  for _, size in ipairs(sizes) do box(node, "child", 7, 7, size[1], size[2]) end
  return node
end

-- "x,y x,y ..." of the children after a frame.
local function places(node)
  t.frames()
  local texts = {}
  for i, place in ipairs(nodes.each(node, "x", "y")) do texts[i] = ("%g,%g"):format(place[1], place[2]) end
  return table.concat(texts, " ")
end

local function check(component, sizes, rows)
  for i, row in ipairs(rows) do
    local node = holder(sizes)
    attach(node, component, row[1])
    t.equal(places(node), row[2], i)
  end
end

local kCell = { 100, 50 }

t.case("the grid", function()
  check("c_layout", { kCell, kCell, kCell, kCell, kCell }, {
    { { Count = 2, direction = 1, constraint = 1, alignment_h = 1, alignment_v = 1 },
      "95,-65 205,-65 95,-125 205,-125 95,-185" },
    { { Count = 2 }, "0,0 0,-60 110,0 110,-60 220,0" },
    { { Count = 2, constraint = 1 }, "0,0 0,-60 0,-120 110,0 110,-60" },
    { { Count = 2.0, direction = 1 }, "0,0 110,0 220,0 0,-60 110,-60" },
    { { Count = 0, RowSpace = 0, alignment_h = 2, alignment_v = 7, StartSpaceX = 5, StartSpaceY = 6 },
      "-95,-6 5,-6 105,-6 205,-6 305,-6" },
    -- Any direction but 0 fills rows, whose length is Count only when it equals the constraint.
    { { Count = 2, direction = 2, constraint = 1 }, "0,0 110,0 220,0 0,-60 110,-60" },
    { { Count = 2, direction = -1 }, "0,0 110,0 220,0 0,-60 110,-60" },
  })
  check("c_layout", { kCell, { 20, 20 }, kCell, kCell }, {
    { { Count = 3, direction = 1, alignment_v = 1 }, "0,-65 110,-65 0,-125 110,-125" },
    { { Count = 3, direction = 1, constraint = 1 }, "0,0 110,0 140,0 0,-60" },
  })
end)

t.case("the row and the column", function()
  local sizes = { kCell, { 40, 20 } }
  check("c_layout_h", sizes, {
    { {}, "0,0 110,0" },
    { { alignment_h = 1, alignment_v = 1, StartX = 5 }, "130,-125 240,-140" },
    { { alignment_h = 2, alignment_v = 2, RowSpace = 0 }, "260,-250 360,-280" },
  })
  check("c_layout_v", sizes, {
    { { startSpaceX = 3, startSpaceY = 4 }, "3,-4 3,-64" },
    { { alignment_h = 1, alignment_v = 1 }, "150,-110 150,-170" },
    { { alignment_h = 2, alignment_v = 2, ColSpace = 0 }, "300,-230 300,-280" },
  })
  check("c_layout_v", { { 500, 400 } }, { { { alignment_h = 1, alignment_v = 1 }, "0,0" } })
end)

t.case("layouts follow a child that is hidden or scaled", function()
  for _, row in ipairs {
    { "c_layout", {}, "0,0 0,0 110,0" },
    { "c_layout", { containVisible = true }, "0,0 110,0 220,0" },
    { "c_layout_h", {}, "0,0 0,0 210,0" },
    { "c_layout_v", {}, "0,0 0,0 0,-110" },
  } do
    local node = holder { kCell, kCell, kCell }
    attach(node, row[1], row[2])
    t.frames()
    node.getChildAt(0).visible = false
    node.getChildAt(1).scaleX, node.getChildAt(1).scaleY = 2, 2
    t.equal(places(node), row[3], row[1])
  end
end)

t.case("children are re-anchored unless the flags say otherwise, and defaults are stored", function()
  local moved, kept = holder { kCell }, holder { kCell }
  local layout = attach(moved, "c_layout_h")
  attach(kept, "c_layout_v", { changePivot = true, changeAnchor = true })
  t.frames()
  t.equal(nodes.each(moved, "pivotY", "anchor"), { { 1, 0x64640000 } })
  t.equal(nodes.each(kept, "pivotY", "anchor"), { { 0.5, 0 } })
  t.equal(layout, { alignment_h = 0, alignment_v = 0, RowSpace = 10, StartX = 0,
    changePivot = false, changeAnchor = false })
end)

t.case("a pass hands its work list back empty, also with nothing to place", function()
  for _, sizes in ipairs { {}, { kCell } } do
    local list = GF.NewTab()
    GF.ReleaseTab(list)
    attach(holder(sizes), "c_layout")
    t.frames()
    t.equal(list, {})
    t.same(GF.NewTab(), list)
  end
end)

t.case("a container fits its visible children", function()
  for i, row in ipairs {
    { { height = true }, { 400, 70 } },
    { { width = true, expwidth = 3 }, { 103, 300 } },
    { { height = true, minheight = 100, expheight = 5, width = true, minwidth = 20 }, { 100, 105 } },
  } do
    local node = holder { { 100, 30 }, { 900, 900 }, { 20, 10 } }
    node.getChildAt(1).visible = false
    node.getChildAt(2).scaleY = 3
    attach(node, "c_perfectsize", row[1])
    attach(node, "c_layout_v")
    t.frames()
    t.equal({ node.width, node.height }, row[2], i)
  end
end)

t.case("a text's size reaches the columns around it within the frame", function()
  local outer = holder {}
  local inner = box(outer, "inner", 0, 0, 100, 0)
  local footer = box(outer, "footer", 0, 0, 100, 10)
  local text = GF.TextQuad()
  inner.addChild(text)
  text.width, text.text = 100, "a"
  local sizer = attach(text, "c_mintextquadsize", { minWidth = 60 })
  for _, node in ipairs { inner, outer } do
    attach(node, "c_layout_v")
    attach(node, "c_perfectsize", { height = true })
  end
  t.frames()
  t.equal({ text.height, footer.y, outer.height }, { 60, -70, 80 })

  text.text = ("很长的一段文字"):rep(5)
  t.frames()
  local height = text.querytextsize(100)
  assert(height > 100)
  t.equal({ text.height, outer.height }, { height, height + 20 })

  sizer.autowidth = true
  t.frames()
  assert(text.width > 400)
  t.equal({ text.width, text.height }, { text.querytextsize(0), height })
end)
