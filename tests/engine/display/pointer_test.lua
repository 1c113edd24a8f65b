local t = require "testing"
local engine = require "engine"
local pointer = require "pointer"
local nodes = require "node_helpers"

local stage = engine.Stage()
local note, take = nodes.log()

-- A box that takes the pointer, and notes "its name:hook:target" for the given hooks.
local function listener(hooks, ...)
  local node = nodes.box(...)
  node.mouseEnabled = true
  local component = {}
  for hook in hooks:gmatch("%S+") do
    component[hook] = function(_, target) note(("%s:%s:%s"):format(node.name, hook, target.name)) end
  end
  return nodes.hook(node, component)
end

local function hit_at(x, y)
  pointer.move(x, y)
  return (take()[1] or ""):match("[^:]*$")
end

t.case("the topmost visible node that takes the pointer is hit", function()
  listener("mouseMove", stage, "below", 0, 0, 100, 100)
  local above = listener("mouseMove", stage, "above", 50, 50, 100, 100)
  listener("mouseMove", above, "outside", 200, 0, 10, 10)
  t.equal({ hit_at(10, 10), hit_at(60, 60), hit_at(255, 55), hit_at(160, 60) },
    { "below", "above", "outside", "" })
  above.mouseEnabled = false
  t.equal({ hit_at(60, 60), hit_at(255, 55) }, { "below", "outside" })
  above.visible = false
  t.equal(hit_at(255, 55), "")
end)

t.case("hits follow the scale and rotation of the ancestors", function()
  local arm = nodes.box(stage, "arm", 400, 300, 100, 10)
  arm.pivotX, arm.pivotY, arm.scaleX, arm.rotation = 0, 0, 2, 90
  listener("mouseMove", arm, "tip", 90, 0, 10, 10)
  t.equal({ hit_at(395, 490), hit_at(395, 395), hit_at(495, 305) }, { "tip", "", "" })
  arm.scaleX = 0
  t.equal(hit_at(395, 300), "")
end)

t.case("a mask cuts its children and the next sibling, and no other", function()
  local mask = nodes.box(stage, "mask", 0, 0, 100, 100)
  mask.mask = 128
  listener("mouseMove", mask, "child", 50, 0, 200, 10)
  listener("mouseMove", stage, "content", 50, 20, 200, 10)
  listener("mouseMove", stage, "bar", 50, 40, 200, 10)
  t.equal({ hit_at(60, 5), hit_at(60, 25), hit_at(60, 45) }, { "child", "content", "bar" })
  t.equal({ hit_at(160, 5), hit_at(160, 25), hit_at(160, 45) }, { "", "", "bar" })
end)

t.case("hooks bubble with the same target", function()
  local all = "rollOver rollOut mouseDown mouseUp mouseWheelUp mouseWheelDown"
  local panel = listener(all, stage, "panel", 0, 0, 200, 200)
  pointer.click(listener(all, panel, "key", 0, 0, 50, 50))
  t.equal(take(), { "key:rollOver:key", "panel:rollOver:key", "key:mouseDown:key",
    "panel:mouseDown:key", "key:mouseUp:key", "panel:mouseUp:key" })
  pointer.move(100, 100)
  pointer.wheel_up()
  pointer.wheel_down()
  pointer.leave()
  t.equal(take(), { "key:rollOut:key", "panel:rollOut:key", "panel:rollOver:panel",
    "panel:mouseWheelUp:panel", "panel:mouseWheelDown:panel", "panel:rollOut:panel" })
end)

t.case("nodes roll in and out under a resting pointer", function()
  pointer.move(10, 10)
  local node = listener("rollOver rollOut", stage, "node", 0, 0, 50, 50)
  t.frames()
  node.removeFromParent()
  t.frames()
  t.equal(take(), { "node:rollOver:node", "node:rollOut:node" })
end)

t.case("the pointer's readings", function()
  pointer.move(100, 100)
  t.equal({ engine.MouseState(), engine.MouseDelta() }, { 1, 0, 0 })
  pointer.press()
  pointer.move(110, 90)
  pointer.move(113, 95)
  t.equal({ engine.MouseState(), engine.MousePos() }, { 0, 113, 95 })
  t.equal({ engine.MouseDelta() }, { -3, -5 })
  t.equal({ engine.MouseDownDelta() }, { 13, -5 })
end)

t.case("the focus holds the pointer until it is released or its node goes", function()
  local holder = listener("mouseMove mouseUp", stage, "holder", 0, 0, 50, 50)
  listener("mouseMove rollOver", stage, "other", 100, 0, 50, 50)
  for _, let_go in ipairs { engine.SetFocus, holder.removeFromParent } do
    engine.SetFocus(holder)
    pointer.move(500, 500)
    pointer.move(110, 10)
    pointer.release()
    t.equal(take(), { "holder:mouseMove:holder", "holder:mouseMove:holder", "holder:mouseUp:holder" })
    let_go()
    pointer.move(111, 10)
    t.equal(take(), { "other:rollOver:other", "other:mouseMove:other" })
  end
end)

t.case("a hook may tear down the tree that it runs in", function()
  do
    local panel = listener("mouseDown", stage, "panel", 0, 0, 200, 200)
    listener("", panel, "key", 0, 0, 50, 50).c_hooks.mouseDown = function(_, target)
      target.removeFromParent()
      stage.removeAllChildren()
      collectgarbage()
      collectgarbage()
    end
  end
  pointer.move(10, 10)
  pointer.press()
  collectgarbage()
  pointer.release()
  t.equal(take(), { "panel:mouseDown:key" })
end)

t.case("a change of mouseEnabled enables and disables that node alone", function()
  local panel = listener("enable disable", stage, "panel", 0, 0, 9, 9)
  local key = listener("enable disable", panel, "key", 0, 0, 9, 9)
  for _, on in ipairs { true, false, false, true } do key.mouseEnabled = on end
  t.equal(take(), { "key:disable:key", "key:enable:key" })
end)
