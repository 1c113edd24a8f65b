-- Whatever a script passes to a native function, the worst that may come of it is a script error.
-- These cases pass by coming to their end, and mean most under the sanitizers.
local t = require "testing"

local function odd_values(GF)
  local cycle, endless = {}, setmetatable({}, { __len = function() return math.maxinteger end })
  cycle[1], cycle.name, cycle.next = cycle, cycle, cycle
  local dead = coroutine.create(type)
  coroutine.resume(dead, 1)
  -- The only text that is not empty is a harmless path, since some functions write where they are told.
  return table.pack(nil, false, 0, 1, -1, 0.5, 0 / 0, math.huge, math.mininteger, math.maxinteger,
    0x56000001, "", GF.WritePath("\xff%[@#"), {}, { 1, { 2 }, name = 1, root = 1 }, cycle, endless,
    type, dead, io.stdout, GF.Quad(), GF.TextQuad())
end

local function sorted_keys(map)
  local keys = {}
  for key in pairs(map) do keys[#keys + 1] = key end
  table.sort(keys)
  return keys
end

-- Every value in the first place; the other places are drawn, the same way in every run.
local function assault(GF, f)
  local values = odd_values(GF)
  local function any() return values[GF.random(1, values.n)] end
  for first = 1, values.n do
    for _ = 1, 4 do
      GF.randomseed(first * 7919 + GF.random(1, 1000))
      pcall(f, values[first], any(), any(), any(), any(), any(), any())
    end
  end
end

local function assault_all(GF, functions)
  GF.randomseed(1)
  for _, name in ipairs(sorted_keys(functions)) do
    if type(functions[name]) == "function" then assault(GF, functions[name]) end
    t.take_printed()
  end
  t.take_host_errors()
end

for layout, flag in pairs { older = false, new = true } do
  t.case("the functions of GF, in the " .. layout .. " layout", function()
    NEW_DATA_TEST_QRB = flag
    local GF = require "gf"
    assault_all(GF, GF)
  end)
end

for _, module in ipairs { "engine", "gevent", "co", "json", "msg_pool" } do
  t.case("the functions of " .. module, function() assault_all(require "gf", require(module)) end)
end

t.case("the fields and operations of nodes", function()
  local GF = require "gf"
  local members = [[addChild addChildAt removeChild getChildByName getChildAt querytextsize sendMsg
    setAnimKeys setCallback playAnim SetVertexBuf name x y width height left right bottom top anchor
    anchorL anchorR pivotX pivotY scaleX scaleY rotation alpha color img imgX imgY mask text textid font
    align alignOffset lineSpace wrap d timeScale c_button]]
  for _, kind in ipairs { "Quad", "TextQuad", "SpineQuad", "Shape" } do
    local node, attempts = GF[kind](), {}
    GF.Stage().addChild(node)
    for member in members:gmatch("%S+") do
      attempts[member] = type(node[member]) == "function" and node[member]
        or function(value) node[member] = value end
    end
    assault_all(GF, attempts)
    t.frames(2)
  end
  t.take_printed()
  t.take_host_errors()
end)

for _, view in ipairs { "button", "scrollview", "slider" } do
  t.case("the methods of c_" .. view, function()
    local GF = require "gf"
    local component, attempts = GF.addUI("v_" .. view)["c_" .. view], {}
    for name, method in pairs(require("c_" .. view)) do
      attempts[name] = function(...) method(component, ...) end
    end
    assault_all(GF, attempts)
  end)
end
