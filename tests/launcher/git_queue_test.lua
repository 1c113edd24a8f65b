local t = require "testing"

-- A client that only notes what it is asked.
local client = { started = {}, polled = {} }
function client.start(...)
  if client.broken then error("no git here") end
  table.insert(client.started, { n = select("#", ...), ... })
end
function client.update(callback) table.insert(client.polled, callback) end
t.module("git_client", client)

local GF = require "gf"
GF.SetMainloop(GF.main)
local function first() end
local function second() end

t.case("commands run one at a time, and an equal one is dropped", function()
  t.frames()
  t.equal(client.polled, {})

  GF.add_cmd("a", first, "fetch", "origin", "master")
  GF.add_cmd("a", first, "fetch", "origin", "master")
  GF.add_cmd("b", second, "fetch", nil, "master", "repo")
  GF.add_cmd("b", second, "fetch", "origin")
  t.equal(GF.get_executing_cmd(),
    { path = "a", cb = first, cmd = "fetch", param_1 = "origin", param_2 = "master" })
  t.equal(GF.is_in_queue("b", second, "fetch", nil, "master", "repo"), true)
  t.equal(GF.is_in_queue("b", second, "fetch", nil, "master"), false)
  t.frames()
  for _ = 1, 4 do GF.cmd_end() end
  t.frames()
  GF.add_cmd("b", second, "fetch", "origin")

  t.equal(client.polled, { first, second })
  t.equal(client.started, {
    { n = 4, "a", "fetch", "origin", "master" },
    { n = 2, "b", "fetch" },
    { n = 3, "b", "fetch", "origin" },
    { n = 3, "b", "fetch", "origin" },
  })
  local function execute(count) return "execute cmd fetch\t total cmd count " .. count end
  t.equal(table.concat(t.take_printed(), "|"), "--== " .. table.concat({
    "init co", execute(1), "co idle", "cmd idle", "cmd idle",
    "cmd end", "next cmd", execute(2), "co idle",
    "cmd end", "next cmd", execute(1), "co idle",
    "cmd end", "cmd queue clear", "cmd end", "cmd queue clear",
    execute(1), "co idle",
  }, "|--== "))
end)

t.case("an error that ends the worker is reported, and the next command revives it", function()
  local logged
  function GF.errorLog(_, message) logged = message end
  client.broken = true
  GF.add_cmd("a", first, "fetch")
  t.expect_printed("no git here")
  t.contains(logged, "no git here")
  t.frames()
  t.equal(client.polled, { first })

  client.broken = false
  GF.add_cmd("b", second, "fetch")
  t.expect_printed("--== restart co")
  t.equal(client.started, { { n = 2, "a", "fetch" } })
end)

t.case("the pump loads the client again after a load that gave none", function()
  GF.add_cmd("a", first, "fetch")
  package.loaded.git_client = true
  t.frames()
  t.equal(client.polled, { first })
end)
