local t = require "testing"
local GF = require "gf"
local pointer = require "pointer"
local nodes = require "node_helpers"

local note, take = nodes.log()

-- In these tests an image is as wide as its id and half as high.
function GF.imageSize(id)
  if id then return id, id / 2 end
end
function GF.Play(...) note { ... } end

local function button_with(properties)
  local node = GF.loadUI("v_button")
  GF.Stage().addChild(node)
  node.c_button.img_normal = 100
  for name, value in pairs(properties) do node.c_button[name] = value end
  return node.c_button, node
end

local kInputs = {
  over = function() pointer.move(640, 360) end,
  out = function() pointer.move(0, 0) end,
  press = pointer.press,
  release = pointer.release,
}

-- Each row is btn_class, the inputs, and the state after each of them.
local function check_transitions(rows)
  for _, row in ipairs(rows) do
    local button, node = button_with { btn_class = row[1] }
    local states = {}
    for input in row[2]:gmatch("%S+") do
      kInputs[input]()
      states[#states + 1] = button.state
    end
    t.equal(table.concat(states, " "), row[3], row[2])
    kInputs.out()
    node.removeFromParent()
  end
end

t.case("a button follows the pointer", function()
  check_transitions {
    { 0, "over press release out", "h p h n" },
    { 0, "over press out release", "h p n n" },
    { 1, "over press release out over press release", "h p c c c c h" },
    { 1, "over press out over release", "h p n p c" },
    { 1, "press over release", "n p h" },
    { 1, "over press release out press over release", "h p c c c c c" },
  }
end)

t.case("the launcher's button takes every release for a click", function()
  t.module("c_button", (require "launcher/c_button"))
  check_transitions {
    { 1, "press over release", "n h h" },
    { 1, "over press release out press over release", "h p c c c c h" },
  }
end)

t.case("each state shows its own look, or else the normal one", function()
  local button, node = button_with { text = "OK", color_normal = 1, img_hover = 110, color_hover = 2,
    img_press = 120, frameList_press = 150, img_toggle = 130, color_disable = 3, audio_hover = 8, audio_press = 9 }
  local frames = nodes.box(node, "frameList", 0, 0, 0, 0)
  local image, label, mark = node.getChildByName("img"), node.getChildByName("text"), node.getChildByName("img_ex")
  button.img_togEx = 20
  t.equal({ button.state, image.img, mark.visible, mark.img, mark.width }, { "n", 130, true, 20, 20 })

  for _, row in ipairs {
    { "n", 100, 100, 1, false, false, {} },
    { "h", 110, 110, 2, false, false, { { 8, 1, false, 100 } } },
    { "p", 120, 150, 1, true, false, { { 9, 1, false, 100 } } },
    { "c", 130, 130, 1, false, true, {} },
    { "d", 100, 100, 3, false, false, {} },
  } do
    button.state = row[1]
    t.equal({ button.state, image.img, node.width, label.color, frames.visible, mark.visible, take() }, row)
  end

  button.text, button.customsize = nil, true
  button.state = "h"
  t.equal({ label.text, image.img, node.width, node.height }, { "OK", 110, 100, 50 })
end)

t.case("a toggle that a click turns on lays its mark over its image, under its text", function()
  local button, node = button_with { btn_class = 1, img_toggle = 130, img_togEx = 20, text = "on" }
  pointer.click(node)
  t.equal({ button.state, node.getChildByName("img_ex").visible }, { "c", true })
  t.equal(nodes.each(node, "name"), { "img", "img_ex", "text" })
end)

t.case("a disabled button ignores the pointer", function()
  local button, node = button_with {}
  button:setButtonUnable()
  pointer.click(node)
  t.equal({ button.state, node.mouseEnabled }, { "d", false })
  node.mouseEnabled = true
  t.equal(button.state, "n")
  node.mouseEnabled = false
  t.equal(button.state, "d")
  button:setButtonEnable()
  t.frames()
  t.equal(button.state, "h")
end)

t.case("a button or a slider without children skips what it lacks", function()
  local node = GF.Entity()
  nodes.attach(node, "c_button", { text = "x", textid = 1, img_toggle = 9, img_togEx = 9, state = "c" })
  nodes.attach(node, "c_slider", { isErase = true, Fill = 1, Background = 1 }).Percent = 50
  t.equal(node.width, 0)
end)

local function slider_of_prefab()
  GF.imageSize = nil
  return GF.loadUI("v_slider").c_slider
end

t.case("a slider fills to its clamped share", function()
  local slider = slider_of_prefab()
  local fill = slider.fill
  t.equal({ fill.visible, fill.img, slider.background.img, slider.handle.x }, { false, 0x5625000b, 0x5625000a, -20 })
  for _, row in ipairs { { 50, 50, true, 191 }, { 150, 100, true, 400 }, { -20, 0, false, 0 } } do
    slider.Percent = row[1]
    t.equal({ row[1], slider.Percent, fill.visible, fill.real_width() }, row)
  end
  slider.Direction, slider.isErase = 1, true
  t.equal({ fill.imgX, slider.handle.x }, { 0, -20 })
  slider.Percent = 50
  t.equal({ fill.anchorL, fill.anchorR, slider.handle.x }, { 0.5, 0, -217 })
  slider:setHandlePosition(3)
  slider.isErase = false
  t.equal({ slider.handle.x, fill.imgY }, { -220, 127 })
end)

t.case("the launcher's slider neither clamps nor turns", function()
  t.module("c_slider", (require "launcher/c_slider"))
  local slider = slider_of_prefab()
  slider.Direction, slider.isErase = 1, true
  slider.Percent = 150
  t.equal({ slider.fill.anchorR, slider.fill.anchorL, slider.handle.x, #slider.prop }, { 1.5, 0, -20, 5 })
end)

t.case("property lists describe the editor's controls", function()
  local prop = require("c_slider").prop
  t.equal({ prop[1], prop[2].ctrl_arg[1], prop[6], require("c_layout").prop[5] }, {
    { name = "Percent", type = "int", ctrl = "dragint", ctrl_arg = { min = 0, max = 100 } },
    "Left To Right",
    { name = "isErase", type = "boolean", ctrl = "boolean" },
    { name = "Count", type = "int" },
  })
end)
