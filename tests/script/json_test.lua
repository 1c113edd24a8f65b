local t = require "testing"
local json = require "json"

t.case("values keep their form both ways", function()
  for text, value in pairs {
    ['{}'] = {},
    ['[1,2.0,"剧情\\n",false]'] = { 1, 2.0, "剧情\n", false },
    ['["event",null,3]'] = { "event", nil, 3 },
    ['{"a":{"b":[9007199254740993]}}'] = { a = { b = { 9007199254740993 } } },
  } do
    t.equal(json.encode(value), text)
    t.equal(json.decode(text), value)
    t.equal(json.encode(json.decode(text)), text)
  end
  t.equal(json.encode { [0x10010001] = true }, '{"268500993":true}')
  t.equal(math.type(json.decode "18446744073709551615"), "float")
end)

t.case("what is not JSON is a script error", function()
  for _, text in ipairs { "", "{", "[1,]", "1 2", '"\xff"', "1e999" } do
    t.raises("bad JSON", json.decode, text)
  end
  t.raises("nested too deeply", json.decode, ("["):rep(100000) .. ("]"):rep(100000))

  local cycle = {}
  cycle.self = cycle
  t.raises("contains itself", json.encode, cycle)
  for _, value in ipairs { print, 0 / 0, "\xff", { [true] = 1 } } do
    t.raises("JSON", json.encode, value)
  end
end)
