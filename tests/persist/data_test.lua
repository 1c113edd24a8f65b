local t = require "testing"
local persist = require "persist"

local function copy(value) return persist.read(persist.write(value, {}), {}) end

t.case("values come back exactly", function()
  for _, value in ipairs {
    true, false, 0, -1, 300, math.mininteger, math.maxinteger, 1.0, -0.0, 0.1, math.huge,
    "", "a\0b", ("长"):rep(500),
  } do
    t.same(("%q"):format(copy(value)), ("%q"):format(value))
  end
  local keyed = { 1, 2, [0] = 3, [1.5] = 4, [true] = 5, x = { y = {} } }
  t.equal(copy(keyed), keyed)
  t.same(#copy { 1, nil, nil, 4 }, 4, "the length of a list with gaps")
end)

t.case("a table with more pairs than are sized ahead keeps the length that it had", function()
  local fields = {}
  for i = 1, 70000 do fields[i] = ("k%d = %d"):format(i, i) end
  local constructor = "return { " .. ("nil, "):rep(63) .. "1, " .. table.concat(fields, ", ") .. " }"
  local sparse = load(constructor)()
  t.same(#sparse, 64)
  local loaded = copy(sparse)
  t.equal({ #loaded, loaded[64], loaded.k70000 }, { 64, 1, 70000 })
end)

t.case("sharing, cycles, metatables and permanents", function()
  local class, shared, old, new = { __index = { hp = 5 } }, {}, {}, {}
  local root = setmetatable({ a = shared, [shared] = shared, kept = old, [old] = print }, class)
  root.self, root.class = root, class
  local image = persist.write(root, { [old] = "it", [print] = 2 })
  local loaded = persist.read(image, { it = new, [2] = next })
  assert(loaded.self == loaded and loaded[loaded.a] == loaded.a and loaded.a ~= shared)
  assert(getmetatable(loaded) == loaded.class and loaded.hp == 5)
  assert(loaded.kept == new and loaded[new] == next)
  t.raises("needs 'it'", persist.read, image, { [2] = next })
end)

t.case("a weak table keeps what something else in the image holds", function()
  local held, chained, loose = {}, {}, { io.stdout }
  local loaded = copy {
    keys = setmetatable({ [chained] = "last", [held] = chained, [loose] = 1 }, { __mode = "k" }),
    values = setmetatable({ held, loose, text = "t", file = io.stdout }, { __mode = "v" }),
    held = held,
  }
  t.same(loaded.keys[loaded.keys[loaded.held]], "last")
  t.equal(loaded.values, { loaded.held, text = "t" })
  loaded.held = nil
  collectgarbage()
  t.same(next(loaded.keys), nil)
end)

t.case("depth costs no native stack, not even in an error", function()
  local first = {}
  local last = first
  for _ = 1, 200000 do last.next = {} last = last.next end
  local depth, at = 0, copy(first)
  while at.next do depth, at = depth + 1, at.next end
  t.same(depth, 200000)
  last.file = io.stdout
  t.raises(".next ... .next", persist.write, first, {})
end)

t.case("data holds no code, in either direction", function()
  t.raises("a function as data: value.list[2].f", persist.write, { list = { 1, { f = copy } } }, {})
  for _, value in ipairs { function() end, coroutine.create(copy), string.rep } do
    local image = persist.write({ value }, { [persist] = 1 }, true)
    t.same(pcall(persist.read, image, { persist }), false)
  end
  local finalised = false
  local function note() finalised = true end
  persist.read(persist.write(setmetatable({}, { __gc = print }), { [print] = 1 }), { note })
  collectgarbage()
  t.same(finalised, false)
end)

t.case("damage is refused, and is harmless behind a right checksum", function()
  local shared = { 1.5, "text", -7 }
  local root = { shared, [shared] = _G, weak = setmetatable({ shared }, { __mode = "v" }) }
  local image = persist.write(root, { [_G] = "G" })
  for i = 1, #image do
    t.raises("damaged", persist.read, image:sub(1, i - 1), { G = _G })
    local flipped = image:sub(1, i - 1) .. string.char(image:byte(i) ~ 4) .. image:sub(i + 1)
    t.raises("damaged", persist.read, flipped, { G = _G })
  end

  local body = persist.unseal(image)
  for i = 1, #body do
    t.same(pcall(persist.read, persist.seal(body:sub(1, i - 1)), { G = _G }), false)
    for _, byte in ipairs { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 127, 128, 255 } do
      local changed = body:sub(1, i - 1) .. string.char(byte) .. body:sub(i + 1)
      pcall(persist.read, persist.seal(changed), { G = _G })
    end
  end
  assert(collectgarbage "isrunning")
  collectgarbage()
end)
