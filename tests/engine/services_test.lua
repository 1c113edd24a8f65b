local t = require "testing"
local engine = require "engine"

t.case("files are written, read and removed", function()
  local folder = engine.WritePath("a/b")
  t.equal(engine.IsDirExist(folder), false)
  engine.MakeDir(folder)
  t.equal(engine.IsDirExist(folder), true)

  local path = folder .. "/file"
  t.equal(engine.LoadFile(path), false)
  engine.WriteFile(path, "a long first text")
  engine.WriteFile(path, "x\0y")
  t.equal(engine.LoadFile(path), "x\0y")
  t.equal(engine.LoadFile(folder), false)
  t.equal({ engine.RemoveFile(path), engine.RemoveFile(path) }, { true, false })
end)

t.case("a write that fails names the path and the cause", function()
  local path = engine.WritePath("missing/file")
  t.raises(path .. ": No such file or directory", engine.WriteFile, path, "x")
  engine.MakeDir(path)
  t.raises(path .. ": Is a directory", engine.WriteFile, path, "x")
  t.raises("zero byte", engine.WriteFile, engine.WritePath("a\0b"), "x")
end)

t.case("unzip gives back what was zipped, and nil for anything else", function()
  for _, text in ipairs { "", "x", ("story "):rep(200000) } do
    t.same(engine.unzip(engine.zip(text)), text)
  end
  local packed = engine.zip("a save that must not change")
  for size = 0, #packed - 1 do t.equal(engine.unzip(packed:sub(1, size)), nil, size) end
  t.equal(engine.unzip(packed:gsub("must", "mist")), nil)
  t.equal(engine.unzip(packed .. "x"), nil)
end)

t.case("random numbers cover their range and repeat from a restored state", function()
  local function draw()
    local numbers = {}
    for i = 1, 200 do numbers[i] = engine.random(-1, 4) end
    return numbers
  end
  engine.randomseed(7)
  local state = { engine.rawget_randomseed() }
  local first = draw()
  engine.rawset_randomseed(table.unpack(state))
  t.equal(draw(), first)
  t.equal({ math.min(table.unpack(first)), math.max(table.unpack(first)) }, { -1, 4 })

  t.equal(engine.random(5, 5), 5)
  t.equal(math.type(engine.random(math.mininteger, math.maxinteger)), "integer")
  t.raises("empty", engine.random, 2, 1)
end)

t.case("conversions", function()
  t.equal(engine.GetMD5("abc"), "\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72")
  for text, number in pairs { ["100f0001"] = 0x100f0001, ["0xFFffFFff"] = 0xffffffff, z = 0 } do
    t.equal(engine.ToHexUINT(text), number)
  end
  t.equal(engine.toint("9007199254740993"), 9007199254740993)
  t.equal({ engine.toint(-2.7), engine.toint("x"), engine.toint(1e100) }, { -2 })
  t.equal({ engine.not_empty {}, engine.not_empty { 1 } }, { false, true })
end)

t.case("a project without settings or tables gets neutral answers", function()
  t.equal({ engine.GetOS(), engine.gameMode(), engine.getGameVersion() }, { 1, 0, 1 })
  t.equal({ engine.T(18), engine.GetTextOwner(1), engine.no_such_field }, {})
  t.equal({ engine.GetEnumValue("x"), engine.GetFuncTips("x") }, { {}, "" })
end)

t.case("settings and lookups come from the project's modules", function()
  t.module("settings", { os = 2, game_mode = 3, game_version = 12 })
  t.module("texts", { [18] = "{2} of {1}, {3}" })
  t.module("servershare/luaid", { [1] = "o_shared" })
  t.module("luaid", { [1] = "o_own", [2] = "o_own" })
  t.equal({ engine.GetOS(), engine.gameMode(), engine.getGameVersion() }, { 2, 3, 12 })
  t.equal(engine.T(18, "{2}", 5), "5 of {2}, {3}")
  t.equal({ engine.GetTextOwner(1), engine.GetTextOwner(2) }, { "o_shared", "o_own" })
end)
