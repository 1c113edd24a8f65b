local t = require "testing"
local GF = require "gf"
local nodes = require "node_helpers"

t.set_frame_time(100)
local node = nodes.box(GF.Stage(), "node", 0, 0, 0, 0)

local function over_frames(count, read)
  local values = {}
  for i = 1, count do
    t.frames()
    values[i] = read()
  end
  return values
end

t.case("plain keys are followed, the last is reached, and the field is then free", function()
  node.setAnimKeys("x", 3, { 0, 0, 0, 0, 0, 1, 1, 200, 40, 0, 0, 0, 1, 1, 450, -10, 0, 0, 0, 1, 1 })
  t.equal(over_frames(5, function() return math.floor(node.x + 0.5) end), { 20, 40, 20, 0, -10 })
  node.x = 7
  t.frames()
  t.equal(node.x, 7)
end)

t.case("a Bézier key eases, and a colour fades channel by channel", function()
  GF.TweenBezier("y", 200, node, 100, 0.42, 0, 1, 1)
  node.color = 0x0000ff
  GF.Tween("color", 200, node, 0xff0000)
  GF.Tween("alpha", 200, node, 0)
  t.frames()
  t.near(node.y, 31.536)
  t.equal({ node.color, node.alpha }, { 0x800080, 128 })
end)

t.case("a new animation replaces only that of the same attribute", function()
  GF.Tween("x", 1000, node, 1000)
  GF.Tween("y", 200, node, 20)
  GF.Tween("x", 100, node, 5)
  t.frames(3)
  t.equal({ node.x, node.y }, { 5, 20 })
end)

t.case("a component's property is animated through its setter", function()
  local slider = GF.loadUI("v_slider").c_slider
  GF.TweenCom("Percent", 200, slider, 80)
  t.equal(over_frames(2, function() return slider.fill.anchorR end), { 0.4, 0.8 })
  t.raises("attached to the node", node.setAnimKeys, { slider, "Percent" }, 0, {})
end)

t.case("bad keys are refused, and a write that fails is reported once", function()
  t.raises("setAnimKeys", node.setAnimKeys, "x", 2, { 0, 0, 0, 0, 0, 1, 1 })
  t.raises("order of their times", node.setAnimKeys, "x", 2, { 9, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1 })
  GF.Tween("childCount", 1000, node, 5)
  t.frames(3)
  t.expect_host_error("can only be read")
end)

t.case("a destroyed screen's animations stop", function()
  local child = nodes.box(node, "child", 0, 0, 0, 0)
  GF.Tween("x", 1000, child, 1000)
  t.frames()
  GF.DestroyUI(node)
  t.frames()
  t.equal({ child.x, node.parent }, { 100 })
end)

t.case("a skeleton tells its handler of completed and ended animations", function()
  local note, take = nodes.log()
  local skeleton = GF.SpineQuad()
  skeleton.setCallback(function(from, kind, name)
    t.same(from, skeleton)
    note(name .. kind)
  end)
  GF.SetDefaultAnim("prepare")
  t.equal(skeleton.playAnim(nil, true, 200), 200)
  t.frames(5)
  t.equal(take(), { "prepare3", "prepare3" })
  skeleton.playAnim("hit", false, 100)
  t.frames(5)
  t.equal(take(), { "prepare2", "hit3", "hit2" })
end)
