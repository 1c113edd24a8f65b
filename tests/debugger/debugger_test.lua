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
  if count ~= 0 then frontend.wait_for(method, count or 1) end
  local found = {}
  for _, command in ipairs(frontend.received()) do
    if command.op == "message" and command.args.method == method then
      found[#found + 1] = command.args.params or {}
    end
  end
  return found
end

-- Sends the bytes, and lets the debugger poll until it has read them.
local function deliver(bytes)
  local answered = #messages("repl", 0)
  frontend.send_raw(bytes .. frontend.frame("message",
    { method = "behavior.queryRepl", params = { code = "1", parrot = "delivered" } }))
  repeat debugger.repl() until frontend.wait_for("repl", answered + 1, 20)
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

-- The node of a scope's value, and the record that it refers to.
local function record_of(structure, node)
  node = node or structure.root
  return structure.refs[node.arg]
end

t.case("a scope describes cyclic values once, and runs none of the host's metamethods", function()
  start { breakpoints = { { event = "line", file = GAME, line = 4 } } }
  frontend.on("executePaused", {
    { method = "behavior.queryScope", params = { level = 1, type = "locals", parrot = "l" } },
    { method = "behavior.queryScope", params = { level = 1, type = "upvalues", parrot = "u" } },
    { method = "behavior.executeResume" },
  })
  local touched = {}
  local guarded = setmetatable({}, {
    __index = function(_, key) touched[#touched + 1] = key end,
    __pairs = function() touched[#touched + 1] = "pairs" end,
    __tostring = function() touched[#touched + 1] = "tostring" return "" end,
  })
  game [[
local cycle, guarded, outer = {}, ...
cycle.self = cycle
local x = outer
return cycle
]](guarded, 1 / 0)
  t.equal(touched, {})

  local scopes = messages("stackScope", 2)
  local locals = scopes[1].parrot == "l" and scopes[1] or scopes[2]
  local cycle = locals.value.cycle
  t.equal(cycle.vmtype, "host")
  local snapshot = record_of(cycle)
  t.equal(snapshot.type, "table")
  t.equal(#snapshot.items, 1)
  t.equal(snapshot.items[1].key, { tag = "literal", arg = "self" })
  t.equal(snapshot.items[1].value, cycle.root)
  -- What the snapshot stands for is in its metatable.
  local meta = {}
  for _, item in ipairs(record_of(cycle, snapshot.metatable).items) do
    meta[item.key.arg] = item.value.arg
  end
  t.equal(meta.__HOST_OBJ__, true)
  t.equal(meta.__HOST_TYPE__, "table")
  t.equal(locals.value.outer.root, { tag = "special", arg = "inf" })
  t.equal(locals.value.guarded.root.tag, "reference")
end)

t.case("watches are tried as an expression first, and a compile error gives its message", function()
  start { breakpoints = { { event = "line", file = GAME, line = 2 } } }
  local function watch(code, parrot)
    return { method = "behavior.queryWatch", params = { code = code, level = 1, parrot = parrot } }
  end
  frontend.on("executePaused", {
    watch("math.abs(x)", 1), watch("x = 7", 2), watch("x", 3), watch("x +", 4), watch("io", 5),
    watch("error('boom')", 6),
    { method = "behavior.executeResume" },
  })
  local x = game [[
local x = -3
return x
]]()
  t.equal(x, -3)
  local answers = {}
  for _, answer in ipairs(messages("stackWatch", 6)) do answers[answer.parrot] = answer end
  t.equal(answers[1].value.root, { tag = "literal", arg = 3 })
  t.equal(answers[1].value.vmtype, "sandbox")
  t.equal({ answers[2].error, answers[2].value.root }, { false, { tag = "literal" } })
  -- The sandbox changed its own copy only.
  t.equal(answers[3].value.root.arg, 7)
  t.equal(answers[4].error, true)
  t.contains(answers[4].value.root.arg, "eval:1:")
  t.equal(answers[5].value.root, { tag = "literal" })
  t.equal(answers[6].error, true)
  t.contains(answers[6].value.root.arg, "boom")
end)

t.case("debugger.pause stops at the game's line, and debugger.repl sees the caller's locals", function()
  start {}
  frontend.on("executePaused", {
    { method = "behavior.queryRepl", params = { code = "secret * 2", parrot = "r" } },
    { method = "behavior.executeResume" },
  })
  game [[
local secret = 21
debugger.pause()
debugger.repl()
]]()
  local paused = messages("executePaused")[1]
  t.equal({ paused.step.file, paused.step.line, paused.step.func, paused.step.event },
    { GAME, 2, "pause", "return" })
  -- The stack begins with the probe's own native frame.
  t.equal(paused.stacks[1], { file = "=[C]", line = -1, func = "pause" })
  t.equal(paused.stacks[2], { file = GAME, line = 2, func = "(main)" })
  local repl = messages("repl")[1]
  t.equal({ repl.parrot, repl.error, repl.value.root.arg }, { "r", false, 42 })
end)

t.case("console output reaches the front end with its type and the game's line", function()
  start {}
  game [[
console.warn("careful", { 1 })
console.group()
]]()
  local output = messages("consoleApi", 2)
  t.equal(output[1].type, "warning")
  t.equal(#output[1].value, 2)
  t.equal(output[1].value[1].root, { tag = "literal", arg = "careful" })
  t.equal(output[1].value[1].vmtype, "host")
  t.equal(output[1].stacks[2], { file = GAME, line = 1, func = "(main)" })
  t.equal({ output[2].type, #output[2].value }, { "startGroup", 0 })
end)

t.case("a link lost during a pause lets the game run on", function()
  start { breakpoints = { { event = "line", file = GAME, line = 2 } } }
  frontend.on("executePaused", { { close = true } })
  t.equal(game [[
local x = 1
return x + 1
]](), 2)
  t.equal(#messages "executePaused", 1)
  -- Nothing waits for the front end any more.
  debugger.pause()
end)

t.case("the mask asks for calls, and for returns and lines only while a rule reads them", function()
  start()
  t.equal(frontend.debugger_mask(), "c")
  local function rules(method, params)
    deliver(frontend.frame("message", { method = method, params = params }))
    return frontend.debugger_mask()
  end
  t.equal(rules("behavior.setPauseBreakpoints", {
    { event = "line", file = GAME, line = 9 },
    { event = "return", file = GAME, line = 9, func = "f" },
  }), "rlc")
  t.equal(rules("behavior.setPauseBreakpoints", { { event = "probe", name = "mine" } }), "c")
  t.equal(rules("behavior.setPauseTrapper", { state = "all" }), "rc")
  t.equal(rules("behavior.setPauseTrapper"), "c")
end)

t.case("both answers of the handshake in one read do not hold the game", function()
  start { hurried = true, breakpoints = { { event = "line", file = GAME, line = 1 } } }
  game "local x = 1"()
  t.equal(#messages "executePaused", 1)
end)

t.case("frames that are no command, and rules without their props, are dropped", function()
  start { breakpoints = { { event = "line", line = 2 }, { event = "call" }, { file = GAME } } }
  local junk = {
    "\3\0\0\0\193\193\193",                                 -- no MessagePack
    frontend.frame "",                                       -- not an array
    "\1\0\0\0\145" .. "\1\0\0\0\144",                         -- [[]] and []
    frontend.frame("message", { method = "behavior.setPauseBreakpoints", params = 5 }),
    frontend.frame("message", { method = "behavior.queryScope", params = "level" }),
    frontend.frame("message", { params = {} }),
    frontend.frame("message", { method = "behavior.setPauseBreakpoints",
      params = { { event = "line", file = GAME, line = 3 } } }),
  }
  deliver(table.concat(junk))
  t.equal(game [[
local a = 1
local b = 2
return a + b
]](), 3)
  local paused = messages "executePaused"
  t.equal(#paused, 1)
  t.equal(paused[1].step.line, 3)
end)

t.case("breakpoints reach programs in pooled coroutines made before the debugger", function()
  local GF = require "gf"
  GF.SetMainloop(GF.main)
  GF.api.warm_up = function() end
  GF.start_program "warm_up"
  t.frames()

  start { breakpoints = { { event = "line", file = GAME, line = 3 } } }
  frontend.on("executePaused", {
    { method = "behavior.queryScope", params = { level = 1, type = "locals", parrot = 1 } },
    { method = "behavior.executeResume" },
  })
  GF.api.story = game [[
local GF = ...
return function(n)
  local doubled = n * 2
  GF.wait1("never")
end
]](GF)
  GF.start_program("story", 4)
  t.frames()
  t.equal(literals(messages("stackScope")[1].value).n, 4)
end)

t.case("the host's print is forwarded under its own name, unless muted", function()
  start {}
  local ran = game [[
local print, say = ...
print("seen", 1)
say("not seen")
debugger.setopt("pretty_print", { mute = true })
print("muted")
debugger.setopt("pretty_print", { mute = false, type = "info" })
print("again")
]]
  ran(frontend.native_print(), frontend.native_print())
  local output = messages("consoleApi", 2)
  t.equal(#output, 2)
  t.equal({ output[1].type, output[1].value[1].root.arg, output[1].value[2].root.arg },
    { "log", "seen", 1 })
  t.equal(output[1].stacks, { { file = GAME, line = 2, func = "ran" } })
  t.equal({ output[2].type, output[2].value[1].root.arg }, { "info", "again" })
end)

t.case("breakpoints reach coroutines restored from a save, before the debugger or after", function()
  local persist = require "persist"
  local waiting = coroutine.create(game [[
local yield = ...
local restored = yield()
local after = restored
return after
]])
  coroutine.resume(waiting, coroutine.yield)
  local image = persist.write(waiting, {}, true)
  local early = persist.read(image, {}, true)

  start { breakpoints = { { event = "line", file = GAME, line = 4 } } }
  for _ = 1, 2 do
    frontend.on("executePaused", {
      { method = "behavior.queryScope", params = { level = 1, type = "locals" } },
      { method = "behavior.executeResume" },
    })
  end
  assert(coroutine.resume(early, "early"))
  assert(coroutine.resume(persist.read(image, {}, true), "late"))
  local scopes = messages("stackScope", 2)
  t.equal({ literals(scopes[1].value).after, literals(scopes[2].value).after }, { "early", "late" })
end)

t.case("pause_on_start pauses where the start returns, before the front end's breakpoints", function()
  local port = frontend.listen { breakpoints = { { event = "line", file = GAME, line = 3 } } }
  game [[
local bridge, port = ...
bridge.start("quon/debugvm/main", { host = "127.0.0.1", port = port, pause_on_start = true })
local x = 1
]](bridge, port)
  local paused = messages("executePaused", 2)
  t.equal({ paused[1].step.line, paused[1].step.event, paused[1].step.func }, { 2, "return", "start" })
  t.equal({ paused[2].step.line, paused[2].step.event }, { 3, "line" })
end)

t.case("reading and writing a node's fields does not set off the trapper", function()
  start {}
  deliver(frontend.frame("message",
    { method = "behavior.setPauseTrapper", params = { state = "uncaught" } }))
  game [[
local engine, native = ...
local node = engine.Entity()
node.x = node.x
local sum = setmetatable({}, { __add = native }) + 1
]](require "engine", frontend.native_print())
  local paused = messages "executePaused"
  t.equal(#paused, 1)
  t.equal({ paused[1].step.line, paused[1].step.func, paused[1].step.scope }, { 4, "__add", "native" })
end)

t.case("a call breakpoint sees the parameters of the function that is called", function()
  start { breakpoints = {
    { event = "call", file = GAME, line = 1, func = "f", cond = "n == 4 and m == nil" } } }
  frontend.on("executePaused", {
    { method = "behavior.queryScope", params = { level = 1, type = "locals" } },
    { method = "behavior.executeResume" },
  })
  game [[
local function f(n, m) local z = n return z end
f(3)
f(4)
f(4, 5)
]]()
  t.equal(#messages "executePaused", 1)
  t.equal(literals(messages("stackScope")[1].value), { n = 4 })
end)

t.case("blackboxed lines are neither paused at nor stepped into", function()
  start {
    breakpoints = { { event = "line", file = STEPS, line = 12 }, { event = "line", file = STEPS, line = 2 } },
    blackboxes = { { file = STEPS, start_line = 1, end_line = 9 } },
  }
  frontend.on("executePaused", {
    { method = "behavior.setPausePace", params = { step_type = "into" } },
    { method = "behavior.executeResume" },
  })
  local co = coroutine.wrap(assert(load(steps_source, STEPS))())
  co()
  co()
  local seen = {}
  for _, pause in ipairs(messages("executePaused", 2)) do seen[#seen + 1] = pause.step.line end
  t.equal(seen, { 12, 13 })
end)

t.case("print is forwarded from code loaded again where freed code was", function()
  start {}
  local variants = {
    "local print, say = ...\nsay(1)\nprint('p')\n",
    "local print, say = ...\nprint('p')\nsay(1)\n",
    "local say, print = ...\nsay(1, 2)\nprint('p')\n",
  }
  for i = 1, 300 do
    game(variants[i % #variants + 1])(frontend.native_print(), frontend.native_print())
    collectgarbage() -- so that the next text may be made where this one was
  end
  t.equal(#messages("consoleApi", 300), 300)
end)

t.case("a start that failed leaves the bridge as it was", function()
  local ok, message = pcall(bridge.start, "quon/debugvm/main",
    { host = "127.0.0.1", port = "not a port", id = "game", args = {} })
  t.equal(ok, false)
  t.equal(message:find("started already", 1, true), nil)
  start {}
  t.equal(frontend.received()[1].op, "handshake")
end)

t.case("an error of the debugger during a pause is told to the front end, and the pause goes on", function()
  start { breakpoints = { { event = "line", file = GAME, line = 2 } } }
  local function watch(code, parrot)
    return { method = "behavior.queryWatch", params = { code = code, level = 1, parrot = parrot } }
  end
  frontend.on("executePaused", {
    watch("local t = {} for i = 1, 100000 do t = { t } end return t", 1), watch("x", 2),
    { method = "behavior.executeResume" },
  })
  t.equal(game "local x = 4\nreturn x\n"(), 4)
  local answers = messages("stackWatch", 2)
  t.equal({ answers[1].parrot, answers[1].error, answers[2].parrot, answers[2].value.root.arg },
    { 1, true, 2, 4 })
  t.equal(#messages("executeResumed"), 1)
  local told = messages("consoleApi")
  t.equal(told[1].type, "error")
  t.contains(told[1].value[1].root.arg, "debugger:")
end)

t.case("the game's own debug hook keeps the debugger's where it removes it, and is told of", function()
  start { breakpoints = { { event = "line", file = GAME, line = 3 } } }
  frontend.on("executePaused", { { method = "behavior.executeResume" } })
  game "debug.sethook()\nlocal x = 1\nreturn x\n"()
  t.equal(#messages("executePaused"), 1)

  local seen = 0
  game "local count = ...\ndebug.sethook(count, 'l')\nlocal x = 1\ndebug.sethook()\n"(
    function() seen = seen + 1 end)
  t.expect_printed("debug.sethook gave a coroutine a hook of the script's own")
  t.contains(messages("consoleApi")[1].value[1].root.arg, "debug.sethook")
  t.equal(#messages("executePaused", 0), 1) -- line 3 ran under the game's hook
  t.equal(seen > 0, true)
  game "local a = 1\nlocal b = 2\nreturn a + b\n"()
  t.equal(#messages("executePaused"), 2) -- and the debugger's hook is back
end)
