local t = require "testing"
local engine = require "engine"
local nodes = require "node_helpers"
local box, each = nodes.box, nodes.each

t.case("every kind is made detached, with the defaults that views rely on", function()
  for _, kind in ipairs { "Entity", "Quad", "TextQuad", "SpineQuad", "ParticleSystem", "Shape", "Trail" } do
    local node = engine[kind]()
    t.equal({ node.type, node.parent, node.childCount, node.anchor, node.left, node.bottom },
      { kind, nil, 0, 0x32323232, 0, 0 })
  end
end)

t.case("adding moves a node, and each node has one object", function()
  local first, second = engine.Entity(), engine.Entity()
  local a, b, c = box(first, "a", 0, 0, 1, 1), box(first, "b", 0, 0, 1, 1), box(first, "c", 0, 0, 1, 1)
  first.addChild(a)
  t.equal(each(first, "name"), { "b", "c", "a" })
  first.addChildAt(c, 0)
  first.addChildAt(b, 3)
  t.equal(each(first, "name"), { "c", "a", "b" })

  second.addChildAt(a, 0)
  first.removeChild(a)
  t.same(a.parent, second, "it is no longer first's to remove")
  t.same(second.getChildByName("a"), a)
  t.same(first.getChildByName("a"), nil)
  b.removeFromParent()
  t.equal(each(first, "name"), { "c" })
  first.removeAllChildren()
  t.equal({ first.childCount, b.parent, c.parent }, { 0 })
end)

t.case("what would break the tree is an error that changes nothing", function()
  local top = engine.Entity()
  local child = box(top, "child", 0, 0, 1, 1)
  t.raises("under itself", top.addChild, top)
  t.raises("under itself", child.addChild, top)
  t.raises("the stage cannot", top.addChild, engine.Stage())
  t.raises("node expected, got table", top.addChild, {})
  t.raises("index 1 is out of range", engine.Entity().addChildAt, child, 1)
  t.raises("index -1 is out of range", top.addChildAt, engine.Entity(), -1)
  t.raises("index 1 is out of range", top.getChildAt, 1)
  t.same(child.parent, top)

  t.raises("nested over 200", function()
    for _ = 1, 1000 do
      local above = engine.Entity()
      above.addChild(top)
      top = above
    end
  end)
end)

t.case("fields convert what views write and refuse the rest", function()
  local node = engine.TextQuad()
  node.img, node.color, node.alpha, node.text = 1445068928.000, 16777215.000, 300, 12
  node.img = nil
  node.d.note, node.free = "kept", node
  t.equal({ node.img, math.type(node.img), node.color, node.alpha, node.text, node.d.note, node.free },
    { 0x56220080, "integer", 0xffffff, 255, "12", "kept", node })

  t.module("texts", { [7] = "seven" })
  node.textid = 7
  node.textid = nil
  t.equal(node.text, "seven")

  for field, bad in pairs { x = 0 / 0, width = "wide", img = -1, alpha = 1e300, text = {} } do
    t.raises("bad value for '" .. field .. "'", function() node[field] = bad end)
  end
  t.raises("can only be read", function() node.parent = node end)
  t.raises("bad value for 'SetVertexBuf'", engine.Shape().SetVertexBuf, 3, { 0, 0 }, { 0, 0 })
end)

t.case("edges, position and size describe the same place", function()
  local node = box(nil, "node", 10, 20, 100, 50)
  t.equal({ node.x, node.y, node.width, node.height }, { 60, 45, 100, 50 })
  node.pivotX = 0
  t.equal({ node.left, node.x }, { 10, 10 }, "given by its edges, it keeps them")
  node.y, node.height = 0.1, 30
  node.pivotY = 1
  t.equal({ node.y, node.top, node.height }, { 0.1, 0.1, 30 }, "given by position, it keeps that")
end)

t.case("anchors stretch a node with its parent, down the tree", function()
  local screen = box(engine.Stage(), "screen", 10, 0, -20, 0)
  screen.anchor = 0x64006400
  local half = box(screen, "half", 0, 0, 0, 30)
  half.anchorR = 0.5
  t.equal({ screen.real_width(), half.real_width(), half.anchor }, { 1260, 630, 0x3200 })
  engine.SetResourceSize(820, 600)
  t.equal({ screen.real_height(), half.width, half.real_height() }, { 600, 400, 30 })
end)

t.case("a component is mapped and initialised as it is stored, and hooks go in frame order", function()
  local note, take = nodes.log()
  local node = box(engine.Stage(), "node", 0, 0, 10, 10)
  local hooks = { init = function(self) note(com_map[self]) end }
  for _, hook in ipairs { "update", "boundUpdated", "greet" } do
    hooks[hook] = function() note(hook) end
  end
  nodes.hook(node, hooks)
  node.record = { init = error, update = error }
  t.equal(take(), { node })

  engine.SetMainloop(function() note "entry" end)
  t.frames()
  node.sendMsg("greet")
  node.sendMsg("unknown")
  t.equal(take(), { "entry", "update", "boundUpdated", "greet" })

  node.c_hooks = nil
  t.frames()
  t.equal({ take(), com_map[hooks] }, { { "entry" } })
end)

t.case("a hook that fails or removes a node does not disturb the others", function()
  local note, take = nodes.log()
  local stage = engine.Stage()
  nodes.hook(box(stage, "failing", 0, 0, 1, 1), { update = function()
    stage.getChildByName("removed").removeFromParent()
    collectgarbage()
    error "broken hook"
  end })
  for _, name in ipairs { "removed", "last" } do
    nodes.hook(box(stage, name, 0, 0, 1, 1), { update = function() note(name) end })
  end
  t.frames()
  t.expect_host_error("broken hook")
  t.equal(take(), { "last" })
end)

t.case("a tree lives while any of it is held, and then goes with its components", function()
  local seen = setmetatable({}, { __mode = "v" })
  local function build()
    local root = box(engine.Stage(), "root", 0, 0, 1, 1)
    local child = box(root, "child", 0, 0, 1, 1)
    child.d.mark = "still here"
    seen.root, seen.component = root, nodes.hook(child, { cycle = root }).c_hooks
  end
  build()
  t.frames()
  collectgarbage()
  local child = engine.FindNode("root/child", "/")
  t.equal(child.d.mark, "still here")

  engine.Stage().removeAllChildren()
  collectgarbage()
  t.same(child.parent, seen.root)
  child = nil
  collectgarbage()
  collectgarbage()
  t.equal({ next(seen), next(com_map) }, {})
end)

t.case("views nest and build anew, and a broken one is an error", function()
  local function view(name, body)
    package.preload[name] = function()
      local root = engine.Entity()
      engine.cacheUI(root)
      root.name = name
      body(root)
    end
  end
  view("v_inner", function() end)
  view("v_broken", function() error "broken view" end)
  view("v_outer", function(root)
    t.raises("broken view", engine.loadUI, "v_broken")
    root.addChild(engine.loadUI("v_inner"))
  end)
  local first, second = engine.loadUI("v_outer"), engine.loadUI("v_outer")
  t.equal({ first.name, each(second, "name") }, { "v_outer", { "v_inner" } })
  assert(first.getChildAt(0) ~= second.getChildAt(0))

  t.module("v_rootless", true)
  t.raises("cacheUI", engine.loadUI, "v_rootless")
  t.raises("there is no view 'v_none'", engine.loadUI, "v_none")
end)

t.case("layout runs for the nodes that a change bears on, children first", function()
  local note, take = nodes.log()
  local function watched(parent, name)
    return nodes.hook(box(parent, name, 0, 0, 10, 10), { boundUpdated = function() note(name) end })
  end
  local top = watched(engine.Stage(), "top")
  local middle = watched(top, "middle")
  local pinned, stretched = watched(middle, "pinned"), watched(middle, "stretched")
  stretched.anchor = 0x64006400
  t.frames()
  t.equal(take(), { "pinned", "stretched", "middle", "top" })

  for i, case in ipairs {
    { function() end, {} },
    { function() pinned.x, pinned.visible, pinned.alpha = pinned.x, true, 9 end, {} },
    { function() pinned.x = 50 end, { "pinned", "middle" } },
    { function() pinned.visible = false end, { "pinned", "middle" } },
    { function() pinned.scaleY = 2 end, { "pinned", "middle" } },
    { function() middle.width = 99 end, { "stretched", "middle", "top" } },
    { function() middle.addChild(pinned) end, { "middle", "top" } },
  } do
    case[1]()
    t.frames()
    t.equal(take(), case[2], i)
  end
end)

t.case("a layout that never rests is cut off in each frame", function()
  local node = box(engine.Stage(), "node", 0, 0, 0, 0)
  nodes.hook(node, { boundUpdated = function() node.width = node.width + 1 end })
  t.frames()
  t.equal(node.width, 16)
  t.frames()
  t.equal(node.width, 32)
end)

t.case("a position read after a change of order is laid out, also in a coroutine", function()
  coroutine.wrap(function()
    local list = engine.Entity()
    local a, b = box(list, "a", 0, 0, 1, 1), box(list, "b", 0, 0, 1, 1)
    nodes.hook(list, { boundUpdated = function()
      for i = 0, 1 do list.getChildAt(i).x = 10 * i + 0 * a.x end
    end })
    t.equal({ a.x, b.x }, { 0, 10 })
    list.addChild(a)
    t.equal({ a.x, b.x }, { 10, 0 })
  end)()
end)
