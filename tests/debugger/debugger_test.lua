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

  frontend.on_pause {
    { method = "behavior.queryScope", params = { level = 1, type = "locals", parrot = 7 } },
    { method = "behavior.executeResume" },
  }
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
