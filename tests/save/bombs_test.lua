-- Save files of a few KiB that inflate to gigabytes cost neither the memory nor the time.
local t = require "testing"
local claims = require "table_claims"

NEW_DATA_TEST_QRB = true
require "game"
GF.InitGlobalInfo()
GF.SetCurScript(SCENARIO)

local kBlock = 128 * 1024

-- `size` zero bytes as zstd writes a long run: blocks that each repeat one byte, four bytes a block.
-- With `stated`, the frame's header says how large it is, as in every file that GF.zip writes.
local function bomb(size, stated)
  local header = stated and ("<I4BBI8"):pack(0xFD2FB528, 0xc0, 0x38, size)
    or ("<I4BB"):pack(0xFD2FB528, 0, 0x38)
  local count = size // kBlock
  return header .. ("<I3B"):pack(kBlock << 3 | 2, 0):rep(count - 1) .. ("<I3B"):pack(kBlock << 3 | 3, 0)
end

local kGiB = 1 << 30

t.case("a save that states a size past the limit is refused before anything is inflated", function()
  local file = bomb(kGiB, true)
  assert(#file < 40 * 1024)
  GF.WriteFile(GF.GetSavePath "save", file)
  for _, load in ipairs { function() return GF.Load() end, function() return GF.LoadBuff(file) end } do
    local rise, loaded = t.memory_rise(load)
    t.equal(loaded, false)
    assert(rise < 16, rise .. " MiB")
  end
  local rise = t.memory_rise(t.raises, "damaged", GF.InitGlobalInfo, file)
  assert(rise < 16, rise .. " MiB")
end)

t.case("one that states no size is refused once its output passes the limit", function()
  local rise, loaded = t.memory_rise(GF.LoadBuff, bomb(kGiB, false))
  t.equal(loaded, false)
  assert(rise < 300, rise .. " MiB")
end)

t.case("unzip takes a limit, and without one gives up to 1 GiB as before", function()
  local packed = GF.zip(("x"):rep(1000))
  t.equal({ GF.unzip(packed, 999), #GF.unzip(packed, 1000), #GF.unzip(packed) }, { nil, 1000, 1000 })
  t.equal(#GF.unzip(bomb(4 * kBlock, false)), 4 * kBlock)
  t.raises("negative", GF.unzip, packed, -1)
  hero().hp = 12
  GF.Save()
  assert(GF.Load() and hero().hp == 12)
end)

-- As claimed, 8,000,000 elements and 2^22 + 1 pairs would take 384 MiB, and the pairs alone 256.
t.case("a table is sized by what its bytes can hold, not by what it claims", function()
  for _, image in ipairs { claims.repeated((1 << 22) + 1), claims.unbacked(8000000, (1 << 22) + 1) } do
    local file = GF.zip(image)
    GF.WriteFile(GF.GetSavePath "save", file)
    for _, load in ipairs { GF.Load, function() return GF.LoadBuff(file) end } do
      local rise, loaded = t.memory_rise(load)
      t.equal(loaded, false)
      assert(rise < 64, rise .. " MiB")
    end
  end
  t.expect_printed "does not load: the image is damaged: a table claims more than the bytes that are left"
end)
