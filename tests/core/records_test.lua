local t = require "testing"
local GF = require "gf"

local HERO, RIVAL, SWORD, SCHOOL = 0x10010001, 0x10010002, 0x10030001, 0x10200001
local FIRST_DYNAMIC_ROLE = 0x80010001

local roles = {
  { name = HERO, title = "hero", alive = true, level = 2.0, bag = { 1, { 2 } }, skills = { "cut" } },
  { name = RIVAL, title = "rival", bag = {}, friend = HERO, __weapon = SWORD, __luck = "roll" },
  { name = "a label" },
}
t.module("o_role", { "role", roles })
t.module("o_item", { "item", { { name = SWORD, price = 5 } } })
t.module("o_school", { "school", { { name = SCHOOL } } })
t.module("o_misc", { "misc", { { name = 0x100f0001 } } })
t.module("o_broken", 7)
t.module("servershare/luaid",
  { [0x1001] = "o_role", [0x1003] = "o_item", [0x100f] = "o_misc", [0x1020] = "o_school" })
t.module("o_typedef", { "typedef", {
  { name = "school", static = true },
  { name = "role", define = {
    "a comment",
    { name = "bag", needcopy = true },
    { name = "weapon", needcopy = true },
    { name = "title", needcopy = true },
    { name = "skills" },
  } },
} })

t.case("every way to a record gives the same instance", function()
  local hero = GF.QueryName(HERO)
  t.equal(hero, { root = HERO, name = HERO, dbname = "o_role" })
  for i, found in ipairs {
    { GF.QueryName(HERO + 0.9) },
    { GF.QueryName(1, "o_role") },
    { GF.QueryIndex("o_role", 1) },
    { GF.DBTable("o_role")[1] },
    { GF.DBInst("o_role")[HERO] },
  } do
    t.same(found[1], hero, i)
  end
  t.same(GF.misc(), GF.QueryName(0x100f0001))

  t.equal({ #GF.DBTable "o_role", GF.QuerySize "o_role" }, { 2, 3 })
  t.same(GF.cache.o_role["a label"], roles[3])
  t.same(GF.QueryStatic(RIVAL), roles[2])
  t.same(GF.QueryStatic(2, "o_role"), roles[2])
  t.same(GF.DBTable12 "o_role", roles)
  GF.is_editor = true
  t.same(GF.DBTable "o_role", roles)
  t.equal(GF.DBTable("o_role", 1), "role")
end)

t.case("what names no record answers nil", function()
  for i, args in ipairs {
    {}, { 1 }, { tostring(HERO) }, { 0 / 0 }, { 1e300 }, { HERO + 9 }, { 0x20000001 },
    { FIRST_DYNAMIC_ROLE }, { SWORD, "o_role" }, { 3, "o_role" }, { 4, "o_role" }, { 1, "o_broken" },
  } do
    t.equal(GF.QueryName(table.unpack(args)), nil, i)
  end
  t.equal({ GF.QuerySize "o_broken", GF.DBLoad "o_broken", GF.DBLoad(), GF.QueryIndex(nil, 1) }, {})
  t.equal(GF.DBTable "o_broken", {})
end)

t.case("a missing table raises every time and leaves nothing for a save to hold", function()
  for _ = 1, 2 do
    t.raises("o_absent", GF.DBTable, "o_absent")
    t.raises("o_absent", GF.QueryName, HERO, "o_absent")
  end
  t.equal(GF.newinst_cache, {})
end)

t.case("rows with small numbers for names are indexed", function()
  t.module("o_level", { "level", { { name = 1, cost = 10 }, { name = 2, cost = 30 } } })
  t.equal(GF.QueryName(2, "o_level").cost, 30)
end)

t.case("the records of a static type are its rows", function()
  local row = GF.DBLoad("o_school")[2][1]
  t.same(GF.QueryName(SCHOOL), row)
  t.same(GF.DBTable("o_school")[1], row)
  t.equal({ GF.IsStaticTable "o_school", GF.hasID("o_school", SCHOOL) }, { true })
end)

t.case("a project needs no type definitions", function()
  package.preload.o_typedef = nil
  t.same(GF.QueryName(HERO).bag, roles[1].bag)
  t.equal({ GF.needcopy_table, GF.GetDBDef "role" }, { { role = {} } })
end)

t.case("a game's own GetTextOwner is asked", function()
  GF.QueryName(HERO)
  GF.GetTextOwner = function() end
  t.equal(GF.QueryName(HERO), nil)
end)

t.case("an instance keeps only its changes", function()
  local hero = GF.QueryName(HERO)
  hero.alive = false
  t.equal(hero.alive, false)
  hero.alive = nil
  t.equal(hero.alive, nil)
  hero.alive = "again"
  hero[2.0] = "two"
  GF.DeleteDataAttr(hero, "title")
  t.equal({ hero.alive, hero[2], hero.level, hero.title, hero[true] }, { "again", "two", 2 })

  t.equal(hero, {
    root = HERO, name = HERO, dbname = "o_role",
    _dynamic_alive = "again", _dynamic_2 = "two", delete_key = { alive = true, title = true },
  })
  t.equal({ roles[1].alive, roles[1].title }, { true, "hero" })
  t.raises("string or a number", function() hero[{}] = 1 end)
end)

t.case("a needcopy field is copied for each instance at its first read", function()
  local hero, twin = GF.QueryName(HERO), GF.createNewInst(HERO)
  hero.bag[2][1] = "changed"
  t.equal({ hero.bag, twin.bag, roles[1].bag }, { { 1, { "changed" } }, { 1, { 2 } }, { 1, { 2 } } })
  t.same(hero.skills, roles[1].skills)
  t.equal(hero.title, "hero")
  t.equal(GF.needcopy_table.role, { bag = true, weapon = true, title = true })
end)

t.case("a needcopy reference becomes an unregistered copy of the record", function()
  local weapon = GF.QueryName(RIVAL).weapon
  weapon.price = 9
  t.equal({ weapon.name, GF.QueryName(RIVAL).weapon.price, GF.QueryName(SWORD).price }, { SWORD, 9, 5 })
  t.equal(GF.NewTextID "o_item", 0x80030001)
end)

t.case("reading a lazy call through an instance may wait", function()
  GF.api.roll = function() return coroutine.yield "waiting" end
  local read = coroutine.wrap(function() return GF.QueryName(RIVAL).luck end)
  t.equal({ read(), read(6), GF.QueryName(RIVAL).luck }, { "waiting", 6, 6 })
end)

t.case("a table can be first used outside the logic layer in strict mode", function()
  GF.strict_debug, GF.isP = true, false
  t.equal(GF.QueryName(HERO).title, "hero")
end)

t.case("instances are registered, forgotten and replaced", function()
  local hero = GF.QueryName(HERO)
  hero.title = "changed"
  GF.DBAdd { name = HERO, root = HERO }
  t.same(GF.QueryName(HERO), hero)
  GF.DBDelete(hero)
  t.equal(GF.hasID("o_role", HERO), nil)
  t.equal(GF.QueryName(HERO).title, "hero")

  -- As a load does.
  GF.newinst_cache = {}
  GF.DBAdd(hero)
  t.same(GF.QueryName(HERO), hero)

  local made = {}
  GF.addNewInst2Database(made, "o_role")
  GF.clearDynamic()
  t.equal({ GF.QueryName(HERO).title, #GF.DBTable "o_role", GF.QueryName(made.name) }, { "hero", 2 })
  t.same(GF.extinst.o_role[1], made)
end)

t.case("dynamic ids count up, and are reused only when the range runs out", function()
  local first, second = GF.createNewInst(RIVAL), { root = HERO }
  GF.addNewInst2Dynamic(second, "o_role")
  t.equal({ first.name, first.title }, { FIRST_DYNAMIC_ROLE, "rival" })
  t.equal(second, { root = HERO, _dynamic_name = FIRST_DYNAMIC_ROLE + 1 })
  t.same(GF.QueryName(second.name), second)
  t.equal({ second.title, second.dbname, GF.getDBName(second) }, { "hero", "o_role", "o_role" })
  t.equal({ GF.CompareInst(second, roles[1]), GF.CompareInst(second, first) }, { true, false })

  GF.DBDelete(first)
  t.equal(GF.NewTextID "o_role", FIRST_DYNAMIC_ROLE + 2)
  local map = GF.DBInst "o_role"
  for id = FIRST_DYNAMIC_ROLE + 2, 0x8001fffd do map[id] = second end
  t.equal(GF.createNewInst(HERO).name, FIRST_DYNAMIC_ROLE)
  t.equal({ GF.NewTextID "o_role", GF.NewTextID "o_broken" }, { 0, 0 })

  local size, refused = GF.getTableSize(map), { root = HERO }
  t.raises("no dynamic id is free in o_role", GF.createNewInst, HERO)
  t.raises("no dynamic id", GF.CopyInst, second)
  t.raises("no dynamic id", GF.addNewInst2Dynamic, refused, "o_role")
  t.equal({ GF.getTableSize(map), getmetatable(refused) }, { size })
end)

t.case("extension records count down, in three tables only", function()
  local first, second, refused = { title = "mine" }, {}, {}
  GF.addNewInst2Database(first, "o_role")
  GF.addNewInst2Database(second, "o_role")
  GF.addNewInst2Database(refused, "o_misc")
  t.equal(first, { title = "mine", root = 0x1001ffff, name = 0x1001ffff })
  t.equal({ second.name, second.dbname, second.title }, { 0x1001fffe, "o_role" })
  t.same(GF.QueryName(0x1001fffe), second)
  t.same(GF.DBTable("o_role")[3], first)
  t.equal({ refused, GF.extinst }, { {}, { o_role = { first, second } } })
end)

t.case("CopyInst registers a copy, unless it fills a target", function()
  local hero, target = GF.QueryName(HERO), GF.createNewInst(RIVAL)
  hero.notes, hero.title = { "x" }, nil

  local copy = GF.CopyInst(hero)
  t.same(GF.QueryName(FIRST_DYNAMIC_ROLE + 1), copy)
  copy.notes[1], copy.level = "y", nil
  t.equal({ copy.alive, hero.notes[1], hero.level, copy.title }, { true, "x", 2 })

  t.same(GF.CopyInst(hero, nil, target), target)
  t.equal({ target.name, target.root, target.notes }, { FIRST_DYNAMIC_ROLE, HERO, { "x" } })
  t.equal(GF.NewTextID "o_role", FIRST_DYNAMIC_ROLE + 2)
end)

t.case("deepCopyInst shares records and keeps the shape of the rest", function()
  local list, made = { 1 }, GF.createNewInst(HERO)
  local source, copy = { a = list, b = list, class = {}, made = made }, {}
  source.self = source
  GF.deepCopyInst(source, copy)
  assert(copy.a ~= list and copy.a[1] == 1 and copy.b == copy.a and copy.self == copy)
  assert(copy.class == source.class and copy.made == made)

  GF.ObjectCouldCopy = function(name) return name == "o_role" end
  GF.deepCopyInst({ made = made, hero = GF.QueryName(HERO) }, copy)
  t.same(copy.made, GF.QueryName(made.name + 1))
  t.same(copy.hero, GF.QueryName(HERO))
end)

t.case("deepcopy copies records, and shares a table that it meets again", function()
  local inner, copy = { __lazy = SWORD }, {}
  local source = { a = inner, type = inner, hero = GF.QueryName(HERO) }
  GF.meta(inner)
  GF.deepcopy(source, copy)
  assert(copy.a == inner and copy.type ~= inner and copy.hero ~= source.hero)
  t.equal(copy.type, { __lazy = SWORD })
  t.equal({ copy.type.lazy.price, copy.hero.title }, { 5, "hero" })
end)

t.case("endlessly deep data raises", function()
  local deep = {}
  for _ = 1, 100000 do deep = { deep } end
  for _, name in ipairs { "deepcopy", "deepCopyInst", "Obj2ID", "ID2Obj", "table2String" } do
    t.raises("nested too deeply", GF[name], deep, {})
  end
end)

t.case("a scratch table comes back empty and plain", function()
  local used = setmetatable({ 1, key = 2 }, {})
  GF.ReleaseTab(used)
  t.same(GF.NewTab(), used)
  t.equal({ used, getmetatable(used) }, { {} })
  assert(GF.NewTab() ~= used)
end)

t.case("records become id stubs and come back, also in a cyclic table", function()
  local made, hero = GF.createNewInst(HERO), GF.QueryName(HERO)
  local event = { made, made, { { root = HERO }, "text" } }
  event[3].back = event
  GF.Obj2ID(event, {})
  t.equal({ event[1], event[2], event[3][1] },
    { { i_d = made.name }, { i_d = made.name, r_t = HERO }, { i_d = HERO } })

  event[4], event[5] = { i_d = tostring(HERO) }, { i_d = HERO + 9 }
  GF.ID2Obj(event)
  assert(event[1] == made and event[2] == made and event[3][1] == hero and event[4] == hero)
  assert(event[3].back == event and event[5] == nil)
  t.equal(t.take_printed(), { "--== 无法解析:" .. HERO + 9 })
end)

t.case("DB_EVAL replaces record macros", function()
  t.module("texts", { [HERO] = "The Hero" })
  for text, wanted in pairs {
    ["<[db=10010001]|[db=10010001.name]>"] = "<The Hero|The Hero>",
    ["[db=10010002.friend..title]"] = "hero",
    ["[db=10010002.weapon.price]"] = "5",
    ["[db=10010001.bag.2.1] [db=10010001.level]"] = "2 2",
    ["[db=10010009.title][db=10010001.none.more][db=10010001.bag]"] = "",
    ["[db=] [db=10010002] [db=1"] = "[db=] [db=10010002] [db=1",
  } do
    t.equal(DB_EVAL(text), wanted, text)
  end
end)
