local t = require "testing"
local GF = require "gf"
local nodes = require "node_helpers"

local note, take = nodes.log()
SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}

-- Each screen has a text node "line", and notes "setData".
for _, name in ipairs { "v_common", "v_a", "v_b", "v_c", "v_d" } do
  package.preload[name] = function()
    local root = GF.Entity()
    GF.cacheUI(root)
    root.name = name
    local line = GF.TextQuad()
    root.addChild(line)
    line.name, line.text = "line", "as built"
    nodes.hook(root, { setData = function() note(name) end })
  end
end

local function screens()
  return nodes.each(GF.Stage(), "name")
end

-- Replaces a function of GF with one that notes its arguments.
local function record_calls(name)
  GF[name] = function(...) note { ... } end
end

t.case("a component class routes writes through setters", function()
  local class = GF.com()
  function class:set_size(old) note { self.size, old } end
  local instance = setmetatable({}, class)
  t.same(instance.obj, nil)
  for _, size in ipairs { 1, 1, false } do instance.size = size end
  t.equal({ instance.size, rawget(instance, "size__"), rawget(instance, "size") }, { false, false })
  instance.size = nil
  t.equal(take(), { { 1 }, { 1, 1 }, { false, 1 }, { nil, false } })

  class.size, instance.plain, instance.unset = "the class's", 5, nil
  t.equal({ instance.size, instance }, { "the class's", { plain = 5 } })
  local node = GF.Entity()
  node.c_sized = instance
  t.same(instance.obj, node)
end)

t.case("screens are added once, found, changed and removed, with their events", function()
  record_calls("trig_event")
  local a = GF.addUI("v_a")
  t.same(GF.addUI("v_a"), a)
  local b = GF.addUI("v_b")
  t.equal({ GF.GetAllUI(), GF.getUI("v_b"), GF.getUIChildren(nil) }, { { a, b }, b, {} })
  t.equal({ GF.FindNode("v_b", "line"), GF.FindNode("v_none", "line") }, GF.getUIChildren(b))

  GF.QueryUIData("v_a").kept = true
  GF.QueryUIData("v_b").kept = true
  GF.removeUI(b)
  GF.removeUI("v_c")
  GF.removeUI(nil)
  t.same(GF.changeUI("v_d"), GF.getUI("v_d"))
  t.equal(take(), { { "UI_added", "v_a" }, { "UI_added", "v_b" }, { "UI_removed", "v_b" },
    { "UI_removed", "v_c" }, { "UI_added", "v_d" } })
  t.equal({ screens(), GF.QueryUIData("v_a"), GF.QueryUIData("v_b") }, { { "v_d" }, { kept = true }, {} })

  GF.is_editor = true
  record_calls("DestroyUI")
  GF.clear_ui()
  local common = GF.getUI("v_common")
  GF.removeUI("v_common")
  t.equal({ screens(), take() }, { {}, { { common } } })
end)

t.case("a screen's data has sub-tables", function()
  GF.QueryUIData("v_a", "tab").page = 2
  GF.QueryUIData("v_a", "other")
  GF.RemoveUIData("v_a", "other")
  GF.RemoveUIData("v_b", "tab")
  t.equal(GF.save_ui(), { v_a = { tab = { page = 2 } }, __text = {} })
  t.same(GF.ClearUIData(), GF.save_ui())
  t.equal(GF.QueryUIData("v_a"), {})
end)

t.case("a load brings back the screens that were visible, in order", function()
  for _, name in ipairs { "v_d", "v_b", "v_common", "v_c", "v_a" } do
    GF.addUI(name)
    GF.QueryUIData(name)
  end
  local data = GF.save_ui()
  GF.getUI("v_b").visible = false
  GF.getUI("v_c").removeFromParent()
  t.same(GF.save_ui(), data)
  t.equal({ data.v_b, data.v_c, data.v_a }, { { __visible = false, __index = 2 },
    { __visible = false, __index = 4 }, { __visible = true, __index = 4 } })

  GF.ClearUIData()
  GF.load_ui(data)
  t.equal(screens(), { "v_common", "v_d", "v_a" })
  t.equal(take(), { "v_common", "v_d", "v_a", "v_common" })
  t.same(GF.QueryUIData("v_a"), data.v_a)
  t.same(data.__text, nil)
end)

t.case("texts written on the stage while recording come back, once", function()
  GF.addUI("v_common").getChildAt(0).text = "not recorded"
  GF.SetTextRecording(true)
  GF.addUI("v_a").getChildAt(0).text = "你好"
  GF.QueryUIData("v_a")
  local data = GF.save_ui()
  t.equal(data.__text, { ["v_a|line"] = "你好" })

  GF.load_ui(data)
  t.equal({ GF.FindNode("v_a", "line").text, GF.save_ui().__text }, { "你好", { ["v_a|line"] = "你好" } })
  t.equal(GF.changeUI("v_a").getChildAt(0).text, "as built")
end)

t.case("AddNode makes the node for a resource's folder", function()
  record_calls("AddManageNode")
  local image = GF.AddNode(0x56280018, nil, 0, 3, 4, 0, 20, 45, 2)
  t.equal({ image.type, image.parent, image.x, image.y, image.width, image.height, image.rotation },
    { "Quad", GF.Stage(), 3, 4, GF.imageSize(0x56280018), 20, 45 })
  t.equal({ GF.GetObjRealWidth(image), GF.GetObjRealHeight(image) }, { 2 * image.width, 40 })

  local skeleton = GF.AddNode(0x25123401, image, 0, 0, 0, 0, 0, 0, 1)
  local emitter = GF.AddNode(0x44000001, image, 0, 0, 0, -1, 0, 0, 1)
  t.equal(nodes.each(image, "type", "width"), { { "ParticleSystem", 100 }, { "SpineQuad", 100 } })
  t.equal({ skeleton.animData, emitter.startAlpha, emitter.totalP }, { 0x35123411, 255, 100 })
  t.equal(select("#", GF.AddNode(0x59000001, image, 0)), 0)
  t.equal(take(), { { image }, { skeleton }, { emitter } })
  GF.RemoveNode(skeleton)
  t.equal(image.childCount, 1)
end)

t.case("shapes, trails and skeleton animation names", function()
  local make_shape = GF.Shape
  function GF.Shape()
    local shape = make_shape()
    shape.SetVertexBuf = function(...) note { ... } end
    return shape
  end
  local shape = GF.createShape(5, 6, { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 } }, 0x56000001)
  t.equal({ shape.x, shape.y, shape.width, shape.anchor }, { 5, 6, 140, 0 })
  t.equal(take(), { { 6, { 1, 2, 3, 4, 5, 6, 1, 2, 5, 6, 7, 8 },
    { 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1 }, 0xffffffff } })

  local trail = GF.creataTrail(0x56000001, 8, 300, 50)
  t.equal({ trail.type, trail.height, trail.lifeTime, trail.fadeTime }, { "Trail", 8, 300, 50 })
  t.equal({ GF.TranslateSpineanim("0xf000000a00000001idle") }, { 0xf000000a << 32 | 1, "idle" })
  t.equal({ GF.TranslateSpineanim("0") }, { 0, "" })
end)

t.case("the table loaders hand rows to the engine", function()
  for _, name in ipairs { "setImageGrid", "SetFontName", "addFntStyle" } do record_calls(name) end
  GF.loadGrid9 { "o_image", { { name = 7, 1, 2, 3, 4 } }, { { name = 8, 5, 6, 7, 8 } } }
  t.equal(take(), { { 7, 1, 2, 3, 4 }, { 8, 5, 6, 7, 8 } })
  GF.loadFont { "o_font", { { fontname = "a", ttf = true, sdf = false }, { fontname = "b" } } }
  t.equal(take(), { { -1, "" }, { 0, "a", true, false }, { 1, "b" } })
  GF.loadFontStyle { "o_fontstyle", { { name = 0x1f050003, color = 1, color2 = 2, shadowColor = 3, outlineThick = 4 },
    { name = 0x1f050001, color = 8 }, { name = 0x1f050101, color = 9 }, { name = 0x1f050000, color = 5 } } }
  t.equal(take(), { { 9, 9, 0, 0 }, { 0, 0, 0, 0, 0 }, { 1, 2, 3, 0, 4 } })
end)
