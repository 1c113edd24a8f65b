-- Every prefab and an input line, which print what happens to them.
local GF = require "gf"

local WHITE_IMAGE = 0x56060001

local run = tonumber(GF.LoadFile(GF.WritePath("runs")) or 0) + 1
GF.WriteFile(GF.WritePath("runs"), tostring(run))
print("run " .. run)

-- Centres a node on (x, y) from its parent's bottom-left corner.
local function place(parent, node, x, y, width, height)
  node.anchor, node.pivotX, node.pivotY = 0, 0.5, 0.5
  node.x, node.y, node.width, node.height = x, y, width, height
  parent.addChild(node)
  return node
end

local function listen(node, hooks)
  node.c_listener = setmetatable({}, { __index = hooks })
end

local function print_changes(node, format, read)
  local last
  listen(node, {
    update = function()
      local line = format:format(read())
      if line ~= last then print(line) end
      last = line
    end,
    mouseDown = function() print(node.name .. " pressed") end,
  })
end

local screen = place(GF.Stage(), GF.Quad(), 640, 360, 1280, 720)
local backdrop = place(screen, GF.Quad(), 640, 360, 1280, 720)
backdrop.img, backdrop.color = WHITE_IMAGE, 0x302010 * run

local function add_button(caption, y, on_release)
  local button = place(screen, GF.loadUI("v_button"), 200, y, 200, 60)
  local look = button.c_button
  look.customsize = true
  look.img_normal, look.text = WHITE_IMAGE, caption
  listen(button, { mouseUp = on_release })
end

add_button("按钮 Press", 600, function() print(("button pressed at %d %d"):format(GF.MousePos())) end)
add_button("Restart", 440, function() GF.Restart() end)

place(screen, GF.loadUI("v_slider"), 230, 300, 418, 22).c_slider.Percent = 60

local list = place(screen, GF.loadUI("v_scrollview"), 700, 400, 413, 443)
list.name = "list"
local content = list.getChildByName("content")
content.height = 1000
for row = 1, 20 do
  place(content, GF.TextQuad(), 200, 1025 - 50 * row, 400, 50).text = "第 " .. row .. " 行"
end
print_changes(list, "scrolled to %.0f", function() return content.y end)

local line = place(screen, GF.TextQuad(), 640, 40, 600, 56)
line.name, line.text, line.img, line.color = "line", "名字", WHITE_IMAGE, 0x303030
line.readOnly, line.mouseEnabled, line.align, line.alignOffset = false, true, 1, 12
print_changes(line, "line: %s", function() return line.text end)
