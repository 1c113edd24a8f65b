local t = require "testing"
local GF = require "gf"

-- Each case is the function's name, its arguments and the result.
local function check(cases)
  for i, case in ipairs(cases) do
    t.equal(GF[case[1]](table.unpack(case[2], 1, 3)), case[3], case[1] .. " in row " .. i)
  end
end

t.case("texts are counted and cut by characters", function()
  check {
    { "getStrLen", {}, 0 },
    { "getStrLen", { "a江湖" }, 3 },
    { "getStrLen", { "a\xe6\xb1" }, 2 },
    { "utf8sub", { "江湖a路", 2, 2 }, "湖a" },
    { "utf8sub", { "江湖", 2, 0 }, "" },
    { "utf8sub", { "江湖", 2, math.maxinteger }, "湖" },
    { "utf8sub", { "江湖", 9, 1 }, "" },
    { "utf8sub", { "a\xe6\xb1", 2, 1 }, "\xe6\xb1" },
  }
  local sizes = { [0xbf] = 1, [0xc0] = 2, [0xe0] = 3, [0xf7] = 4, [0xf8] = 5, [0xfc] = 6 }
  for byte, size in pairs(sizes) do t.equal(GF.char_size(byte), size) end
end)

t.case("string_split keeps empty pieces and split drops them", function()
  check {
    { "string_split", { "a\n\nb\n", "\n" }, { "a", "", "b", "" } },
    { "string_split", { "", "," }, { "" } },
    { "string_split", { "a.b", "." }, { "a", "b" } },
    { "string_split", { "ab", "" }, { "ab" } },
    { "split", { ",a;,b c,", ",;" }, { "a", "b c" } },
    { "split", { ",,", "," }, {} },
    -- The comma and the exclamation mark share their first two bytes.
    { "split", { "好！，走", "，" }, { "好！", "走" } },
  }
end)

t.case("numbers are clamped, summed and cleaned, and integers stay integers", function()
  mmin, mmax = math.min, math.max
  for _, case in ipairs {
    { GF.clamp(7, 0, 5), "5" },
    { GF.clamp(0.5, 0, 5), "0.5" },
    { GF.clamp(1, 3, 0), "3" },
    { GF.clamp_0_1(-2), "0" },
    { GF.sum { 1, 2, bonus = 4 }, "7" },
    { GF.sum "text", "0" },
    { GF.clean_num(), "0" },
    { GF.clean_num(2.9999999999, 12), "3" },
    { GF.clean_num(-4.0000000001, 12), "-4" },
    { GF.clean_num(3.14159, 2), "3.14" },
    { GF.clean_num(2.6), "3" },
    { GF.clean_num(2.6, 0, true), "2.6" },
    { GF.clean_num(1e300), "1e+300" },
    { GF.number2string(), "" },
    { GF.number2string(3), "+3" },
    { GF.number2string(-1.5), "-1.5" },
    { GF.number2string(0.0), "0" },
  } do
    t.equal(tostring(case[1]), case[2])
  end
  t.raises("cannot sum a string", GF.sum, { 1, "2" })
end)

t.case("resource kinds and digests", function()
  check {
    { "get_obj_type", { 0x56220080 }, "png" },
    { "get_obj_type", { 0xd1010001 }, "lua" },
    { "get_obj_type", { 0x49000001 }, "undefined" },
    { "getMD5", { "a" }, "0cc175b9c0f1b6a831c399e269772661" },
  }
end)

t.case("foreach and any may wait, and the visitor may remove entries", function()
  local waiting = coroutine.wrap(function()
    local list = { "a", "b", "c" }
    GF.foreach(list, function(value)
      list[2] = nil
      coroutine.yield(value)
    end)
    return GF.any({ 1, 2, 3 }, coroutine.yield)
  end)
  t.equal({ waiting(), waiting(), waiting(), waiting(false), waiting "found" },
    { "a", "c", 1, 2, "found" })

  GF.foreach(nil, error)
  t.equal(GF.any({ key = 1 }, function() return false end), nil)
end)

t.case("Random covers its range, however the ends are given", function()
  local function drawn(...)
    local seen = {}
    for _ = 1, 300 do seen[GF.Random(...)] = true end
    return seen
  end
  GF.set_random_seed(1)
  t.equal(drawn(), { [-1] = true })
  t.equal(drawn(nil, 5), { [-1] = true })
  t.equal(drawn(3), { true, true, true })
  t.equal(drawn(3, 1), { true, true, true })
  t.equal(drawn(-0.5, 1.9), { [-1] = true, [0] = true, true })
end)

t.case("the generator repeats from the first seed made, or from a saved state", function()
  t.pass_wall_seconds(123450)
  GF.set_random_seed()
  t.equal(GF.init_random_seed, 54321)
  local saved = GF.get_sys_random_state()
  local first = GF.Random(1 << 30)

  t.pass_wall_seconds(1)
  GF.set_random_seed(7)
  GF.set_random_seed()
  GF.set_sys_random_state { 1, 2, 3 }
  t.equal(GF.Random(1 << 30), first)
  GF.set_sys_random_state(saved)
  t.equal(GF.Random(1 << 30), first)
end)

t.case("the online marker and the shared fields", function()
  GF.set_serverid "ws://gate"
  t.equal({ GF.get_isconnect(), GF["服务器地址"] }, { true, "ws://gate" })
  GF.set_serverid()
  t.equal(GF.get_isconnect(), false)

  GF.set_clientstate(1)
  GF.set_autologin_info "me"
  t.equal(GF.cacheGlobalData, { clientstate = 1, autologin_info = "me" })
  t.equal({ GF.get_clientstate(), GF.get_autologin_info() }, { 1, "me" })
end)

t.case("server time runs on from where it was set", function()
  t.equal(GF.getSvTime(), t.wall_seconds())
  GF.setSvTime(1000)
  t.pass_wall_seconds(5)
  t.equal(GF.getSvTime(), 1005)
end)

t.case("a duration is written in its two largest units", function()
  t.module("texts", { [18] = "{1}h", [19] = "{1}m", [20] = "{1}s" })
  for seconds, text in pairs { [60] = "60s", [61.5] = "1m1.5s", [3600] = "60m0s", [3661] = "1h1m" } do
    t.equal(GF.timeStr(seconds), text)
  end
end)

t.case("msg_pool keeps listeners by coroutine", function()
  local pool = require "msg_pool"
  local first, twice, third = { "a" }, { "b" }, { "c" }
  pool.new_listener(first, "mine", print)
  pool.new_listener(twice, "other")
  pool.new_listener(third, "mine")
  pool.new_listener(twice, "other")
  pool.start_listen("mine", 1)
  pool.start_listen("mine", false)

  t.equal(pool.remove_listener "other", 1)
  t.equal(pool.remove_listener "other", nil)
  t.equal(pool.listener,
    { { "a", co = "mine", cond = print, mono = 1 }, { "c", co = "mine", mono = 1 } })
  t.equal(twice.mono, nil)
end)
