local t = require "testing"
local GF = require "gf"
local pointer = require "pointer"
local nodes = require "node_helpers"

-- A scroll view whose window reaches from (100, 100) to (400, 100 + height).
local function scroll_view(height)
  local node = GF.loadUI("v_scrollview")
  GF.Stage().addChild(node)
  node.anchor, node.left, node.right, node.bottom, node.top = 0, 100, 400, 100, 100 + height
  node.c_scrollview.content.width = 300
  pointer.move(200, 150)
  return node.c_scrollview, node.c_scrollview.content
end

local function plain_view(content_height)
  local view, content = scroll_view(400)
  content.height = content_height
  content.addChild(GF.Entity())
  t.frames()
  return view, content
end

-- Presses at (x, y), moves by each further pair, and releases.
local function drag(x, y, ...)
  pointer.move(x, y)
  pointer.press()
  for _, step in ipairs { ... } do
    x, y = x + step[1], y + step[2]
    pointer.move(x, y)
  end
  pointer.release()
end

local function drag_handle(view, down)
  local x, y = pointer.centre(view.slider_bt)
  drag(x, y, { 30, -down }) -- and off the scrollbar
end

t.case("the wheel moves the content within its limits, and the scrollbar follows", function()
  local view, content = plain_view(1000)
  pointer.wheel_up()
  t.equal(content.y, 0)
  for _ = 1, 30 do pointer.wheel_down() end
  t.equal({ content.y, view.slider.visible, view.slider_bt.height, view.slider_bt.y }, { 300, true, 160, -120 })
  view:setChildPosition(50, 800)
  t.equal({ content.x, content.y }, { 0, 600 })
  view.Sensitivity = nil
  pointer.wheel_up()
  t.equal(content.y, 600)
end)

t.case("a drag starts 10 pixels from the press, and then holds the pointer", function()
  local _, content = plain_view(1000)
  drag(200, 200, { 0, 5 }, { 0, 4 })
  t.equal(content.y, 0)
  drag(200, 200, { 0, 9 }, { 0, 3 }, { 600, 50 })
  t.equal(content.y, 53)
  drag(800, 200, { 0, 50 })
  t.equal(content.y, 53, "the release gave the pointer back")
end)

t.case("a drag is no click on the button where it began", function()
  local _, content = plain_view(1000)
  local node = GF.loadUI("v_button")
  content.addChild(node)
  node.anchor, node.width, node.height, node.x, node.y = 0x64640000, 100, 100, 100, -300
  node.c_button.btn_class = 1
  drag(200, 200, { 0, 20 }, { 0, 20 })
  t.equal({ content.y, node.c_button.state }, { 40, "h" })
  pointer.click(node)
  t.equal(node.c_button.state, "c")
end)

t.case("the handle moves the content in proportion", function()
  local view, content = plain_view(1000)
  drag_handle(view, 40)
  t.equal({ content.y, view.slider_bt.y, view.slider_y }, { 100, -40 })
end)

t.case("horizontal scrolling stops at both edges, and shows no scrollbar", function()
  local view, content = plain_view(1000)
  view.Horizontal, view.Vertical, content.width = true, false, 420
  drag(390, 200, { -100, 50 })
  t.equal({ content.x, content.y, view.slider.visible }, { -100, 0, false })
  drag(390, 200, { -100, 0 })
  t.equal(content.x, -120)
  drag(110, 200, { 200, 0 })
  t.equal(content.x, 0)
end)

t.case("content that fits, is empty or is ignored stays put", function()
  local view, content = plain_view(300)
  drag(200, 200, { 0, 50 })
  t.equal({ content.y, view.slider.visible }, { 0, false })

  content.height, view.hideSlider = 1000, true
  view:setIgnored(true)
  drag(200, 200, { 0, 50 })
  t.equal({ content.y, view.slider.visible }, { 0, false })
  view:setIgnored(false)
  drag(200, 200, { 0, 50 })
  t.equal(content.y, 50)

  content.removeAllChildren()
  drag(200, 200, { 0, 50 })
  t.equal(content.y, 50)
end)

t.case("content narrower than the window stays at its left edge", function()
  local view, content = plain_view(1000)
  view.Horizontal, content.width = true, 200
  drag(200, 200, { -20, 30 }, { -30, 20 })
  t.equal({ content.x, content.y }, { 0, 50 })
end)

t.case("content that shrank while scrolled can go back to the top, but no further down", function()
  local view, content = plain_view(1000)
  view:setChildPosition(0, 15)
  content.height = 300
  for _, row in ipairs { { pointer.wheel_down, 15 }, { pointer.wheel_up, 5 }, { pointer.wheel_up, 0 } } do
    row[1]()
    t.equal(content.y, row[2])
  end
end)

t.case("autoMove follows growing content while the user is at its end", function()
  local view, content = plain_view(300)
  view.autoMove = true
  local function grow_to(height)
    content.height = height
    t.frames()
    return content.y
  end
  t.equal(grow_to(500), 100)
  pointer.wheel_up()
  t.equal(grow_to(505), 90)
  pointer.wheel_down()
  pointer.wheel_down()
  t.equal(grow_to(700), 300)
end)

t.case("the launcher's scroll view drags from the first move", function()
  t.module("c_scrollview", (require "launcher/c_scrollview"))
  local view, content = plain_view(1000)
  drag(200, 200, { 0, 2 })
  drag(200, 200, { 600, 3 })
  t.equal(content.y, 5)
  content.height = 300
  t.equal(view:needSetPosition(), false)
end)

local note, take = nodes.log()

-- A pool of 50 x 50 nodes in lines of three; each is named after the item that it shows.
local function pool(options)
  local view, content = scroll_view(options.window or 150)
  local across = options.horizontal and 0 or 1
  view.type, view.Horizontal, view.Vertical = 1, across == 0, across == 1
  nodes.attach(content, "c_layout", { direction = across, constraint = across, Count = 3,
    ColSpace = options.gap, containVisible = true })
  nodes.attach(content, "c_perfectsize", { width = across == 0, height = true })
  for _ = 1, options.size or 12 do nodes.box(content, "", 0, 0, 50, 50) end
  view:setDataFun(function(node, item)
    node.name = item
    note(item)
  end)
  view:setDisvisibleFun(function(node, item)
    node.visible = false
    note(-item)
  end)
  view:setDataNum(options.items)
  view:initUI()
  t.frames()
  return view, content
end

local function first_item(content)
  return tonumber(content.getChildAt(0).name)
end

-- Every node shows its item, or is hidden when it has none, and the window lies within the
-- rows of the vertical pool.
local function check_slots(view, label)
  local lowest = 0
  for _, entry in ipairs(view.allChild) do
    local node, shows = entry[1], entry._index <= view._dataNum
    t.equal({ node.visible, entry[2], shows and tonumber(node.name) or nil }, { shows, shows, shows and entry._index or nil },
      ("%s: the node of item %d"):format(label, entry._index))
    lowest = math.max(lowest, node.height - node.y)
  end
  local y = view.content.y
  t.equal(y >= 0 and y + view.mask.real_height() <= lowest, true, ("%s: the window at %g"):format(label, y))
end

t.case("a pool recycles one row at a time, both ways", function()
  local view, content = pool { items = 14 }
  t.equal({ #take(), view.layer, view.space, view.visibleChildCount, view.firstIndex, view.lastIndex },
    { 12, 3, 10, 9, 1, 12 })
  view:setChildPosition(0, 60)
  t.equal({ take(), content.y, first_item(content) }, { { 13, 14, 15, -15 }, 0, 4 })
  view:setChildPosition(0, 500)
  t.equal({ take(), content.y }, { {}, 80 })
  view:setChildPosition(0, -100)
  t.equal({ take(), content.y, first_item(content), content.getChildAt(2).visible }, { { 1, 2, 3 }, 40, 1, true })
end)

t.case("no gap opens above the first item", function()
  local view, content = pool { items = 30 }
  for _, moves in ipairs { { 60, -20, -50 }, { 60, -100 } } do
    for _, move in ipairs(moves) do view:setChildPosition(0, move) end
    t.equal({ content.y, first_item(content) }, { 0, 1 })
  end
end)

t.case("a drag that jumps by more than a window recycles every row it passes, either way", function()
  local view, content = pool { items = 90 }
  drag_handle(view, 50)
  local far = first_item(content)
  check_slots(view, "after the handle")
  drag(200, 240, { 0, -10 }, { 0, -420 })
  t.equal(first_item(content) <= far - 3 * 7, true, "rows recycled back")
  check_slots(view, "back")
  drag(200, 110, { 0, 10 }, { 0, 420 })
  check_slots(view, "forward")
  for _ = 1, 20 do drag(200, 240, { 0, -10 }, { 0, -420 }) end
  t.equal({ first_item(content), content.y }, { 1, 0 })
  check_slots(view, "at the start")
end)

t.case("a list that shrinks keeps what it no longer has hidden, and shows it when it grows", function()
  local view, content = pool { items = 60 }
  drag_handle(view, 90)
  t.equal(first_item(content) > 30, true, "scrolled past the new end")
  view:setDataNum(20)
  view:updateUI()
  check_slots(view, "shrunk")
  pointer.move(200, 150)
  for _ = 1, 6 do pointer.wheel_up() end
  check_slots(view, "scrolled back")
  view:setDataNum(60)
  view:updateUI()
  check_slots(view, "grown")
  for _ = 1, 12 do pointer.wheel_down() end
  check_slots(view, "scrolled on")
end)

t.case("a pool whose content has no height stays at the top", function()
  local view, content = scroll_view(150)
  view.type = 1
  nodes.attach(content, "c_layout", { direction = 1, constraint = 1, Count = 1, containVisible = true })
  for _ = 1, 4 do nodes.box(content, "", 0, 0, 50, 50) end
  view:setDataNum(10)
  view:initUI()
  t.frames()
  pointer.wheel_down()
  t.equal(content.y, 0)
end)

t.case("one move of the handle recycles many rows", function()
  local view, content = pool { items = 303 } -- 6050 pixels
  drag_handle(view, 30)
  t.equal(first_item(content), 61)
  t.near(content.y, 10)
  t.equal(nodes.each(content, "name")[12], "72")
  drag_handle(view, -30)
  t.equal(first_item(content), 1)
  t.near(content.y, 0)
end)

t.case("a pool's scrollbar counts the rows that are not there", function()
  local view = pool { items = 33, size = 21, gap = 5, window = 300 }
  t.equal({ view.slider.visible, view.slider_bt.height }, { true, 150 })
  for _, y in ipairs { -25, -55 } do
    view:setChildPosition(0, 55)
    t.frames()
    t.near(view.slider_bt.y, y)
  end

  -- Shrunk past the window, the list reaches as far as the empty rows in view until updateUI
  -- brings the window back to its end.
  view:setChildPosition(0, 20)
  view:setDataNum(20)
  view:updateSlider()
  t.near(view.slider_bt.height, 300 / (380 + 20 + 55) * 300)
  take()
  view:updateUI()
  t.equal({ take()[1], view.content.y }, { 1, 80 })
  t.near(view.slider_bt.height, 300 / 380 * 300)
  t.near(view.slider_bt.y, -80 / 380 * 300)
end)

t.case("a pool with fewer items than its window holds hides the rest and does not move", function()
  local view, content = pool { items = 6 }
  t.equal(take(), { -12, -11, -10, -9, -8, -7, 1, 2, 3, 4, 5, 6 })
  pointer.wheel_down()
  t.equal({ content.y, view.slider.visible }, { 0, false })
end)

t.case("a pool with fewer items than rows scrolls when they are taller than the window", function()
  local view, content = pool { items = 8 } -- 170 pixels
  t.equal({ view.visibleChildCount, view.slider.visible }, { 9, true })
  for _ = 1, 3 do pointer.wheel_down() end
  t.equal(content.y, 20)
end)

t.case("a horizontal pool recycles columns", function()
  local view, content = pool { items = 60, size = 21, horizontal = true }
  for _, row in ipairs { { -60, -60, 1 }, { -1, -1, 4 }, { 21, -40, 1 }, { 50, 0, 1 } } do
    view:setChildPosition(row[1], 0)
    t.equal({ row[1], content.x, first_item(content) }, row)
  end

  pointer.move(200, 150)
  for _ = 1, 10 do drag(290, 150, { -10, 0 }, { -50, 0 }) end
  local far = first_item(content)
  drag(110, 150, { 10, 0 }, { 400, 0 })
  t.equal({ first_item(content) <= far - 3 * 6, content.x <= 0 and content.x > -60 }, { true, true }, "a jump back")
  for _, entry in ipairs(view.allChild) do t.equal(tonumber(entry[1].name), entry._index) end
end)

t.case("a pool that cannot work is a clear error", function()
  t.raises("the item pool is empty", pool, { items = 5, size = 0 })
  t.raises("the item pool is ragged", pool, { items = 5, size = 11 })
  t.raises("call setDataNum", pool, {})
end)
