local t = require "testing"
local GF = require "gf"

-- A stand-in that keeps what it is handed.
local function node_with(fields)
  fields.keys, fields.d = {}, {}
  function fields.setAnimKeys(attribute, count, list)
    t.equal(#list, count * 7)
    fields.attribute, fields.keys[attribute] = attribute, list
  end
  function fields.setCallback(handler) fields.tell = handler end
  function fields.playAnim(...) return { ... } end
  return fields
end

-- One of the seven numbers of each key.
local function column(list, place)
  local numbers = {}
  for i = place, #list, 7 do numbers[#numbers + 1] = list[i] end
  return numbers
end

t.case("a tween runs from the present value", function()
  local node = node_with { x = 5, y = 6 }
  local component = { obj = node, size = 1 }
  GF.Tween("x", 100, node, 50)
  GF.TweenBezier("y", 200, node, 60, 0.1, 0.2, 0.3, 0.4)
  GF.TweenCom("size", 300, component, 2)
  GF.Tween("x", 100, nil, 50)

  t.equal(node.keys.x, { 0, 5, 0, 0, 0, 1, 1, 100, 50, 0, 0, 0, 1, 1 })
  t.equal(node.keys.y, { 0, 6, 0, 0, 0, 1, 1, 200, 60, 1, 0.1, 0.2, 0.3, 0.4 })
  t.equal(node.attribute, { component, "size" })
  t.equal(column(node.keys[node.attribute], 2), { 1, 2 })
  t.raises("present value must be a number", GF.Tween, "missing", 100, node, 1)
end)

t.case("a shake stays within its size, ends in place and leaves the game's generator alone", function()
  local node, before = node_with { x = 100, y = 200 }, GF.get_sys_random_state()
  local x, y, count = GF.shake(node, 3, 300)
  t.equal({ column(x, 1), count }, { { 0, 40, 80, 120, 160, 200, 240, 300 }, 7 })
  t.equal({ node.keys, x[51], y[51] }, { { x = x, y = y }, 100, 200 })

  local positions = {}
  for _, position in ipairs(column(GF.shake(node, 1, 20000), 2)) do positions[position] = true end
  t.equal(positions, { [99] = true, [100] = true, [101] = true })
  t.equal(GF.get_sys_random_state(), before)

  t.equal(GF.shake(node, 3, 29), { 29, 100, 0, 0, 0, 1, 1 })
  t.equal(select(3, GF.shake(node, 3, 30)), 1)
  t.equal({ GF.shake(node, 0, 300), GF.shake(node, "3", 300), GF.getShakeParam(-1, 300) }, {})
  t.raises("cannot last", GF.shake, node, 1, math.huge)
end)

t.case("one shake is applied to a node at its own strength", function()
  local node = node_with { x = 100, y = 200 }
  local x, y, count = GF.getShakeParam(5, 60)
  t.equal({ count, x[9], y[9] }, { 1, 0, 0 })
  x[2], y[2], x[9] = 3, -4, 1

  GF.shake(node, 5, nil, GF.cloneShakeParam(count, x, y, node, 2))
  t.equal({ column(node.keys.x, 2), column(node.keys.y, 2) }, { { 106, 101 }, { 192, 200 } })
  t.equal(x[2], 3)
end)

local ENDED, COMPLETED, EVENT = 2, 3, 5

t.case("spine callbacks fire once, for their own animation", function()
  local node, seen = node_with { type = "SpineQuad" }, {}
  function GF.act.note(...) seen[#seen + 1] = { ... } end
  GF.RegAnimCB(node, "hit", "attack", error)
  GF.RegAnimCB(node, "0x12345678hit", "0x0000abcdattack", { "note", "hit" })
  GF.RegAnimCB(node, "step", "attack", "note")
  GF.RegAnimCB(node, "a", "attack", "note")
  GF.RegAnimCB(node, "b", "attack", { "note", "own" })
  GF.RegAnimCB(node, "c", "idle", error)

  node:tell(EVENT, "idle", "hit")
  node:tell(1, "attack", "hit")
  t.equal(seen, {})
  for _, event in ipairs { "hit", "hit", "step" } do node:tell(EVENT, "attack", event) end
  node:tell(ENDED, "attack")
  node:tell(COMPLETED, "attack")
  t.equal(seen, { { "hit" }, {}, { "attack" }, { "own" } })
end)

t.case("an end callback that registers itself again stays registered", function()
  local node, runs = node_with { type = "SpineQuad" }, 0
  local function again()
    runs = runs + 1
    GF.RegAnimCB(node, "end", "walk", again)
  end
  again()
  node:tell(COMPLETED, "walk")
  node:tell(ENDED, "walk")
  t.equal(runs, 3)
end)

t.case("only a skeletal node plays animations and takes callbacks", function()
  local spine, quad = node_with { type = "SpineQuad" }, node_with { type = "Quad" }
  t.equal(GF.PlayAnim(spine, "0x12345678walk", true, 5), { "walk", true, 5 })
  t.equal({ GF.PlayAnim(quad, "walk"), GF.PlayAnim(nil, "walk") }, { 0, 0 })
  GF.RegAnimCB(quad, "hit", "walk", error)
  t.equal({ quad.d, quad.tell }, { {} })
end)

t.case("the engine's nodes play what the helpers hand them", function()
  local node, ended = GF.SpineQuad(), false
  GF.Stage().addChild(node)
  t.set_frame_time(50)
  GF.Tween("x", 100, node, 80)
  GF.RegAnimCB(node, "done", "walk", function() ended = true end)
  GF.PlayAnim(node, "walk", false, 100)
  t.frames()
  t.equal({ node.x, ended }, { 40, false })
  t.frames()
  t.equal({ node.x, ended }, { 80, true })
end)
