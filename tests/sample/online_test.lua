-- The sample game with a server, and the player's answers when that goes wrong.
local t = require "testing"
local pointer = require "pointer"
local servers = require "game_servers"
local json = require "json"
local GF = require "gf"
local login, gate = servers.login, servers.gate

local function shown(name) return GF.FindNode("v_common", name).visible end
local function press(label)
  t.frames()
  pointer.click(GF.FindNode("v_common", "prompt", "buttons", label))
end

local function wait_for_request(number)
  servers.frames_until(function() return gate.messages()[number] end)
  return json.decode(gate.messages()[number]).header
end

t.case("after a lost connection the player is asked, and tries again", function()
  require("online").log_in(login.url)
  t.equal(wait_for_request(1), { protoid = 1, session = 1, response = 0 })

  gate.hang_up()
  servers.frames_until(function() return shown "loading" end)
  t.pass_wall_seconds(11)
  t.frames()
  t.equal({ shown "loading", shown "prompt" }, { false, true })

  press "Try again"
  t.pass_wall_seconds(1)
  t.equal(wait_for_request(2).protoid, 2)
  t.equal({ shown "loading", shown "prompt" }, { false, false })
end)

t.case("a refused login shows why, and its button restarts the game", function()
  login.deviate_at(4, "510")
  require("online").log_in(login.url)
  servers.frames_until(function() return shown "prompt" end)
  t.equal(GF.FindNode("v_common", "prompt", "text").text, "系统维护中")
  press "确定"
  t.contains(t.pending_restart(), "sample")
end)
