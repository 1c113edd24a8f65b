-- The game's look, as functions that its views build their nodes with.
--
-- Each adds a named node to a parent. `box` is { x, y, width, height }: the node's centre, measured
-- from the parent's centre with y upward, and its size.
local GF = require "gf"
local c_click = require "c_click"

local widgets = {
  -- Colours are 0xBBGGRR.
  PALE = 0xf4ecee,
  GOLD = 0x6bc4ff,
  DIM = 0xc9a5ab,

  -- Values of a text's `align`.
  LEFT = 0x01,
  RIGHT = 0x02,
  TOP_LEFT = 0x11,

  FULL_SCREEN = { 0, 0, 1280, 720 },
}

local PANEL = 0x56000002
local BUTTON, BUTTON_HOVERED, BUTTON_PRESSED = 0x56000003, 0x56000004, 0x56000005
local SHADE = 0x56000006

local function font(size)
  return 0x60000000 | size << 16
end

local function place(node, name, box)
  node.name = name
  node.x, node.y, node.width, node.height = table.unpack(box)
  return node
end

-- The root of the view that is being built.
function widgets.screen(name)
  local root = GF.Entity()
  GF.cacheUI(root)
  return place(root, name, widgets.FULL_SCREEN)
end

function widgets.add(parent, node, name, box)
  parent.addChild(node)
  return place(node, name, box)
end

function widgets.image(parent, name, box, id)
  local image = widgets.add(parent, GF.Quad(), name, box)
  image.img = id
  return image
end

function widgets.panel(parent, name, box)
  return widgets.image(parent, name, box, PANEL)
end

-- Darkens what lies beneath, and keeps the pointer from it.
function widgets.shade(parent, name)
  local shade = widgets.image(parent, name, widgets.FULL_SCREEN, SHADE)
  shade.mouseEnabled = true
  return shade
end

-- `style` may hold text, size, color and align.
function widgets.text(parent, name, box, style)
  local text = widgets.add(parent, GF.TextQuad(), name, box)
  text.text = style.text or ""
  text.font = font(style.size or 26)
  text.color = style.color or widgets.PALE
  text.align = style.align or 0
  text.wrap = true
  return text
end

function widgets.on_click(node, action)
  node.mouseEnabled = true
  node.c_click = setmetatable({}, c_click)
  node.c_click.action = action
end

-- The framework's button keeps only the look; c_click gives it something to do.
function widgets.button(parent, label, box, action)
  local button = widgets.add(parent, GF.loadUI("v_button"), label, box)
  button.getChildByName("text").font = font(24)

  local look = button.c_button
  look.text = label
  look.customsize = true
  look.img_normal, look.img_hover, look.img_press = BUTTON, BUTTON_HOVERED, BUTTON_PRESSED
  look.color_normal = widgets.PALE
  look.state = "n" -- shows the colour
  widgets.on_click(button, action)
  return button
end

-- Attaches a component of the named module, and gives it properties.
function widgets.attach(node, module, properties)
  node[module] = setmetatable({}, (require(module)))
  for name, value in pairs(properties or {}) do node[module][name] = value end
end

return widgets
