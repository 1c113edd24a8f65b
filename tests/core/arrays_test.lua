local t = require "testing"
local GF = require "gf"

local function data_array(slots)
  return setmetatable(slots, GF.o_meta)
end

t.case("insertion moves slots in their form and counts them", function()
  local array = data_array { "a", __2 = "lazy", n = 1 }
  GF.InsertData(array, 1, "new")
  GF.InsertData(array, 3, "reference", true)
  GF.InsertData(array, nil, false)
  GF.InsertData(array, 1, nil)
  t.equal(array, { "new", "a", __3 = "reference", __4 = "lazy", [5] = false, n = 4 })
  t.raises("outside the array", GF.InsertData, array, 7, "x")
end)

t.case("removal minds lazy slots and the count in the older layout only", function()
  local array, plain = data_array { "a", "b", __3 = "lazy", n = 2 }, { "a", "b", __3 = "lazy", n = 2 }
  GF.Remove(plain, 1)
  GF.RemoveKey(plain, 3)
  t.equal(plain, { "b", __3 = "lazy", n = 2 })

  NEW_DATA_TEST_QRB = false
  GF.RemoveIndex(array, 2)
  t.equal(array, { "a", __2 = "lazy", n = 1 })
  t.raises("outside the array", GF.RemoveIndex, array, 3)
  GF.RemoveKey(plain, 3)
  t.equal(plain, { "b", n = 2 })
end)

t.case("the write guard stops a change before anything has moved", function()
  NEW_DATA_TEST_QRB, GF.strict_debug, GF.isP = false, true, false
  for _, slots in ipairs { { "a", "b", n = 1 }, { "a", __2 = "lazy", n = 1 } } do
    local array = {}
    GF.deepcopy(data_array(slots), array)
    t.raises("outside logic layer", GF.InsertData, array, 1, "x")
    t.raises("outside logic layer", GF.RemoveIndex, array, 1)
    t.equal(array, slots)
  end
end)

t.case("records are found by their id, and all else by equality", function()
  local record, label = { name = 10001, root = 10001 }, { name = "x" }
  local array = { 1, label, { name = 10001, root = 10001 }, 1 }
  t.equal({ GF.ContainData(array, record), GF.ContainData(array, label), GF.ContainData(array, 1.0) },
    { true, true, true })
  t.equal({ GF.ContainData(array, { name = "x" }), GF.ContainData(array, "1") }, { false, false })
  t.equal({ GF.RemoveData(array, record), GF.RemoveData(array, 1), GF.RemoveData(array, 2) },
    { true, true })
  t.equal(array, { label, 1 })
end)

t.case("a lazy slot may wait while an array is searched, measured or joined", function()
  GF.api.ask = function() return coroutine.yield "waiting" end
  local function waits_once(name, ...)
    local run = coroutine.wrap(GF[name])
    t.equal(run(...), "waiting", name)
    return run "b"
  end
  local function counted() return data_array { "a", __2 = "ask", [3] = "c", n = 2 } end
  local uncounted = data_array { "a", __2 = "ask" }

  t.equal(waits_once("ContainData", counted(), "b"), true)
  t.equal(waits_once("ContainData", counted(), "d"), false)
  t.equal(waits_once("ConnectArray", counted(), { "d" }), { "a", "b", "c", "d" })
  waits_once("InsertData", uncounted, nil, "c")
  t.equal(uncounted, { "a", "b", "c" })
end)

t.case("plain list operations", function()
  local list = { 1, false, 3, key = true }
  GF.Insert(list, nil, 4)
  GF.Insert(list, 1, 0)
  t.equal(GF.getTableSize(list), 6)
  GF.Clear(list)
  t.equal(list, { 0, 1, key = true })
  t.equal({ GF.concat_table(nil, list), GF.concat_table(list), GF.ConnectArray() },
    { { 0, 1 }, { 0, 1 }, {} })
end)
