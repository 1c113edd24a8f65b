local t = require "testing"
local work = require "work_folder"
local GF = require "gf"
local read_trace = require "trace_reader"

local function compile(source)
  return assert(load(source, "@traced.lua"))
end

-- The records of a frame that runs `body`: by name, and as a list.
local function trace(body)
  GF.PROFILE_MODE = "TRACE"
  GF.call("beginProfile")
  table.insert(GF.update, function() body() end)
  t.frames()

  local file = os.date("profile/%Y-%m-%d_%H%M%S/callgrind.lua16.bin", t.wall_seconds())
  local records, by_name = read_trace(GF.LoadFile(work.path(file))), {}
  for _, record in ipairs(records) do by_name[record.name] = record end
  return by_name, records
end

local function callees(record)
  local names = {}
  for i, call in ipairs(record.calls) do names[i] = call.name .. "@" .. call.line end
  return names
end

t.case("a record holds its lines' instructions and its calls' inclusive costs", function()
  compile([[
    function inner(count)
      for i = 1, count do end
    end
    function outer()
      inner(10)
      inner(300)
      math.abs(1)
    end]])()
  local records = trace(outer)

  -- inner takes 6 instructions and one a round; a cost keeps its low 8 bits.
  t.equal(records.outer.calls[1],
    { source = "traced.lua", name = "inner", defined = 1, line = 5, cost = 16 })
  t.equal(records.outer.calls[2].cost, 306 % 256)
  t.equal(records.outer.calls[3].source, "[C]")
  t.equal(records.outer.calls[3].defined, -1)
  t.equal(records.outer.costs, { { 5, 2 }, { 6, 1 }, { 7, 1 }, { 8, 4 } })
end)

t.case("a function is named by its global path, else its last call, else its identity", function()
  local nameless = compile("return function() end")()
  compile([[
    local nameless = ...
    local function helper() end
    local alias = helper
    tools = { list = { function() helper() alias() pcall(nameless) end } }
    tools.again = tools
    chain = {}
    for i = 1, 20000 do chain = { next = chain } end]])(nameless)
  local records = trace(tools.list[1])

  t.equal(records["tools.list.1"].calls[1].name, "alias")
  t.equal(records[tostring(nameless)].source, "traced.lua")
end)

t.case("calls go to their real callers after tail calls and errors", function()
  compile([[
    function leaf() end
    function target() leaf() end
    function forward() return target() end
    function raise() error() end
    function top()
      forward()
      xpcall(raise, leaf)
      leaf()
    end]])()
  local records = trace(top)

  t.equal({ records.top.calls[1].name, records.top.calls[3].name }, { "target", "leaf" })
  t.equal(#records.top.calls, 3)
  t.equal(callees(records.target), { "leaf@2" })
  t.equal(callees(records.forward), {})
  t.equal(callees(records.raise), {})
end)

t.case("each coroutine has its own stack, also one that was waiting before the frame", function()
  compile([[
    local yield = coroutine.yield
    function leaf() end
    function worker()
      yield()
      leaf()
      yield()
      leaf()
    end
    local resume = coroutine.wrap(worker)
    resume()
    function driver()
      resume()
      leaf()
      resume()
    end]])()
  local records = trace(driver)

  t.equal(callees(records.driver), { "resume@12", "leaf@13", "resume@14" })
  t.equal(#records.worker.calls, 3)
  t.equal({ callees(records.worker)[1], callees(records.worker)[3] }, { "leaf@5", "leaf@7" })
end)

t.case("coroutines restored from a save are traced, restored before the frame or in it", function()
  local persist = require "persist"
  local waiting = coroutine.create(compile("(...)()\nlocal after = 1"))
  coroutine.resume(waiting, coroutine.yield)
  local image = persist.write(waiting, {}, true)
  local early = persist.read(image, {}, true)

  local _, records = trace(function()
    assert(coroutine.resume(early))
    assert(coroutine.resume(persist.read(image, {}, true)))
  end)
  local first_lines = {}
  for _, record in ipairs(records) do
    if record.source == "traced.lua" then table.insert(first_lines, record.costs[1][1]) end
  end
  t.equal(first_lines, { 2, 2 })
end)

t.case("a line beyond the format's reach is reported and written as the last it has", function()
  compile(("\n"):rep(32765) .. "function far() end")()
  t.equal(trace(far).far.costs[1][1], 32764)
  t.expect_printed("[Error] profile num(32766) more than max num(32764)")
end)
