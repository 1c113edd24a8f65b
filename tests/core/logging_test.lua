local t = require "testing"
local engine = require "engine"

local HEADER = "id,类型,日期,时间,距上一个log时间,信息"

local function path_of(name)
  return engine.WritePath("log/" .. name)
end

local function lines_of(name)
  local lines = {}
  for line in io.lines(path_of(name)) do lines[#lines + 1] = line end
  return lines
end

local function ids_in(name)
  local ids = {}
  for _, line in ipairs(lines_of(name)) do ids[#ids + 1] = tonumber(line:match "^%d+") end
  return ids
end

t.case("an error goes to the console and, without its tables, to the game log", function()
  local GF, list = require "gf", {}
  t.pass_processor_seconds(1.5)
  GF.errorLog('a "text"', list, nil, 3)
  t.pass_processor_seconds(0.25)
  GF.errorLog()
  GF.log("console", "only")

  t.equal(t.take_printed(),
    { 'error:\ta "text"\t' .. tostring(list) .. "\tnil\t3", "error:", "console\tonly" })
  local date = os.date("%Y/%m/%d %H:%M:%S", t.wall_seconds())
  t.equal(lines_of "game.csv", {
    HEADER,
    "1,ERROR," .. date .. ',1.500000,1.500000,"a "text" nil 3 "',
    "2,ERROR," .. date .. ',1.750000,0.250000,""',
  })
end)

t.case("a start clears the old logs, also in a device build that logs nothing", function()
  t.module("settings", { os = 2 })
  engine.MakeDir(path_of "")
  for _, name in ipairs { "game.csv", "game1.csv", "game2.csv", "game4.csv", "logtable.txt" } do
    engine.WriteFile(path_of(name), "old")
  end
  local GF = require "gf"
  GF.isKorvath = true
  for _, name in ipairs { "errorLog", "log", "debugLog", "logtable", "show_table" } do GF[name] {} end

  t.equal({ t.take_printed(), lines_of "game.csv", lines_of "logtable.txt" }, { {}, { HEADER }, {} })
  t.equal({ engine.LoadFile(path_of "game2.csv"), lines_of "game4.csv" }, { false, { "old" } })
  CLIENT_VERSION = 0
  t.equal(GF.IsLogEnable(), true)
end)

t.case("the game log goes on in a new file at id 50000", function()
  local GF = require "gf"
  for _ = 1, 50001 do GF.Log "INFO" end
  t.equal(#lines_of "game.csv", 50000)
  t.equal({ #lines_of "game1.csv", ids_in "game1.csv" }, { 2, { 50000, 50001 } })
end)

t.case("each battle has the battle log afresh, and its ids go on", function()
  local GF = require "gf"
  local function log_after(switch)
    GF.openBattleLog(switch)
    GF.Log "INFO"
  end
  log_after(true)
  log_after(nil)
  log_after(true)
  t.equal(ids_in "battle.log", { 0, 1 })
  log_after(false)
  log_after(true)
  t.equal({ ids_in "battle.log", ids_in "game.csv" }, { { 2 }, { 1, 2 } })
end)

t.case("a log file that cannot be opened is reported once, and the game runs on", function()
  local names = { "game.csv", "logtable.txt", "battle.log" }
  for _, name in ipairs(names) do engine.MakeDir(path_of(name)) end
  local GF = require "gf"
  for _, in_battle in ipairs { false, true, false, true } do
    GF.openBattleLog(in_battle)
    GF.Log "INFO"
    GF.logtable {}
  end
  local printed = t.take_printed()
  t.equal(#printed, #names)
  for i, name in ipairs(names) do t.contains(printed[i], path_of(name)) end
end)

t.case("logtable writes a sorted dump that does not expand records", function()
  local GF = require "gf"
  local inner, record = { 1.5 }, { root = 1, hidden = true }
  local dumped = { b = inner, a = "text", c = record, off = false, ["拥有者"] = 1 }
  inner[2] = dumped
  GF.logtable(dumped)
  t.equal(lines_of "logtable.txt", {
    "logID1",
    ("%s {"):format(dumped),
    '  [a] => "text"',
    ("  [b] => %s {"):format(inner),
    "           [1] => 1.5",
    ("           [2] => *%s"):format(dumped),
    "         }",
    ("  [c] => %s {"):format(record),
    ("           %s"):format(record),
    "         }",
    '  [off] => ""',
    "}",
    "",
  })

  GF.openBattleLog(true)
  GF.logtable(record, false)
  t.contains(engine.LoadFile(path_of "logtable.txt"),
    ("battlelogID:0\n%s {\n  [hidden] => true\n"):format(record))
  GF.show_table(5)
  t.equal(t.take_printed(), { "  5", "" })
end)

t.case("tabPrint and logMsg write an indented dump", function()
  local GF, inner = require "gf", { "x" }
  local dumped = { inner, inner, class = 1, m_parent = {}, [{}] = 1 }
  GF.tabPrint(dumped)
  t.equal(t.take_printed(), { "", "1 = ", "{", "    1 = x,", "},", "" })
  GF.tabPrint(5, 2, print, "extra")
  t.equal(t.take_printed(), { "  5,\textra" })

  GF.logMsg({ "x" }, "reply", path_of "net")
  GF.logMsg({ "x" }, "reply", nil, path_of "missing/")
  t.equal(engine.LoadFile(path_of("net" .. t.wall_seconds() .. "/reply.log")), "\r\n1 = x,\r\n\r\n")
end)

t.case("dump_print shows the stack, then the value, aligned and to a depth", function()
  local GF, shared = require "gf", { {} }
  GF.dump_print({ [10] = "ten", [9] = shared, long = shared }, nil, 2)
  local printed = t.take_printed()
  t.equal(printed[1], "stack traceback:")
  t.contains(printed[2], "logging_test.lua")
  t.equal({ table.unpack(printed, #printed - 6) }, {
    '- "<var>" = {',
    "-     9 = {",
    "-         1 = *MAX NESTING*",
    "-     }",
    '-     10     = "ten"',
    "-     long = *REF*",
    "- }",
  })
end)

t.case("table2String and show_debug_info", function()
  local GF, dumped = require "gf", { "a", { on = true }, { ["7"] = 1 } }
  dumped[4] = dumped
  t.equal(GF.table2String(dumped),
    "{[1]='a',\n[2]={on=true,\n}\n\n,\n[3]={[7]=1,\n}\n\n,\n[4]=ot,\n}\n\n")

  GF.show_debug_info()
  local second_level = table.concat(t.take_printed(), "\n"):match "NO%.2\n(.-)NO%.3"
  t.contains(second_level, "logging_test.lua")
end)
