local t = require "testing"
local frontend = require "debug_frontend"
local bridge = require "quon/bridge"
console = require "quon/hostvm/console"
debugger = require "quon/hostvm/debugger"

local GAME = "@script/game.lua"

local function start(options, start_options)
  local port = frontend.listen(options)
  local config = { host = "127.0.0.1", port = port, id = "game", args = {} }
  for key, value in pairs(start_options or {}) do config[key] = value end
  bridge.start("quon/debugvm/main", config)
end

-- The params of every message of this method that has reached the front end.
local function messages(method, count)
  frontend.wait_for(method, count or 1)
  local found = {}
  for _, command in ipairs(frontend.received()) do
    if command.op == "message" and command.args.method == method then
      found[#found + 1] = command.args.params or {}
    end
  end
  return found
end

local function game(source)
  return assert(load(source, GAME))
end

-- A scope's values as plain values, where they are literals.
local function literals(scope)
  local values = {}
  for name, structure in pairs(scope) do
    if structure.root.tag == "literal" then values[name] = structure.root.arg end
  end
  return values
end

t.case("the handshake names the session, and a line breakpoint with a condition pauses", function()
  start({ breakpoints = { { event = "line", file = GAME, line = 3, cond = "i == 2" } } },
    { args = { a = 1 } })
  local handshake = frontend.received()[1]
  t.equal(handshake, { op = "handshake", args = "/session/game?a=1" })

  frontend.on("executePaused", {
    { method = "behavior.queryScope", params = { level = 1, type = "locals", parrot = 7 } },
    { method = "behavior.executeResume" },
  })
  local total = game [[
local total = 0
for i = 1, 3 do
  total = total + i
end
return total
]]()
  t.equal(total, 6)
  local paused = messages "executePaused"
  t.equal(#paused, 1)
  t.equal(paused[1].step.file, GAME)
  t.equal(paused[1].step.line, 3)
  t.equal(paused[1].step.event, "line")
  local scope = messages("stackScope")[1]
  t.equal(scope.parrot, 7)
  t.equal(literals(scope.value).i, 2)
  t.equal(literals(scope.value).total, 1)
  t.equal(#messages("executeResumed"), 1)
end)

local STEPS = "@script/steps.lua"
local steps_source = [[
local function leaf(x)
  return x + 1
end
local function tail(x)
  return leaf(x)
end
local function fails()
  error("no")
end
local function body()
  local a = leaf(1)
  local b = tail(a)
  local ok = pcall(fails)
  coroutine.yield()
  return a + b
end
return body
]]

-- Runs the body in a coroutine that waits once, answering each of the first `count` pauses with
-- a step of the kind; gives the line and event of every pause.
local function stepping(lines, step_type, count)
  local breakpoints = {}
  for i, line in ipairs(lines) do breakpoints[i] = { event = "line", file = STEPS, line = line } end
  start { breakpoints = breakpoints }
  for _ = 1, count do
    frontend.on("executePaused", {
      { method = "behavior.setPausePace", params = { step_type = step_type } },
      { method = "behavior.executeResume" },
    })
  end
  local body = assert(load(steps_source, STEPS))()
  local co = coroutine.wrap(body)
  co()
  t.equal(co(), 5)
  local seen = {}
  for _, pause in ipairs(messages("executePaused", count + 1)) do
    seen[#seen + 1] = pause.step.line .. " " .. pause.step.event
  end
  return seen
end

t.case("over stops at the next line of the function, past tail calls, errors and waits", function()
  t.equal(stepping({ 11 }, "over", 5),
    { "11 line", "12 line", "13 line", "14 line", "15 line", "15 return" })
end)

t.case("into stops inside the script functions that a line calls, tail calls too", function()
  t.equal(stepping({ 12 }, "into", 4), { "12 line", "5 line", "2 line", "2 return", "13 line" })
end)

t.case("out stops at the first step after the function has returned or raised", function()
  t.equal(stepping({ 2, 8 }, "out", 5),
    { "2 line", "12 line", "2 line", "13 line", "8 line", "13 return" })
end)
