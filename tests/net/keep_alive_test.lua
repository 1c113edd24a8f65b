local t = require "testing"
local GF = require "gf"
local game = require "online_game"
local gate = game.gate

local function pass_seconds(count)
  for _ = 1, count do
    t.pass_wall_seconds(1)
    t.frames(2)
  end
end

local function log_in_and_drop()
  game.log_in()
  gate.hang_up()
  game.wait_for_line "gate connection closed"
  t.take_printed()
end

-- The numbers of the "reconnecting..." lines since the last call.
local function attempts()
  local numbers = {}
  for _, line in ipairs(t.take_printed()) do
    numbers[#numbers + 1] = tonumber(line:match "^reconnecting%.%.%.(%d+)$")
  end
  return numbers
end

t.case("a drop in town is followed by a reconnect a second later", function()
  CONNECT_IN_TOWN = true
  log_in_and_drop()
  t.frames(3)
  t.equal({ game.take "screen", attempts() }, { { "question off", "loading on" }, {} })
  assert(GF.get_isconnect())
  GF["服务器地址"] = "left alone"

  pass_seconds(1)
  t.equal(game.wait_for "named", { "reconnect" })
  t.equal(gate.handshakes()[2], { "10042", "town1", "7", 2, "(none)" })
  t.equal({ game.screen, GF["服务器地址"] }, { { "loading off" }, "left alone" })
  pass_seconds(2)
  t.equal(attempts(), { 1 })
  gate.send "under the same secret"
  t.equal(game.wait_for "received", { "under the same secret" })
end)

t.case("every player id up to 2^64-1 reaches the script and comes back in the reconnect", function()
  CONNECT_IN_TOWN = true
  for _, case in ipairs {
    { "9223372036854775807", math.maxinteger }, { "9223372036854775808", "9223372036854775808" },
    { "18446744073709551615", "18446744073709551615" }, { "0018446744073709551615", "18446744073709551615" },
  } do
    local granted = #gate.handshakes()
    game.login.deviate_at(4, ("200 %s town1 7 %s"):format(game.base64(gate.address), game.base64(case[1])))
    game.log_in()
    t.same(GF.player_id, case[2], case[1])
    gate.hang_up()
    game.wait_for_line "gate connection closed"
    pass_seconds(1)
    t.equal(game.wait_for "named", { "reconnect" })
    t.equal({ gate.handshakes()[granted + 1][1], gate.handshakes()[granted + 2][1] },
      { case[1], tostring(case[2]) })
    t.take_printed()
  end
end)

for _, upgrade in ipairs { "decline", "stall" } do
  t.case("after ten attempts the player is asked, when the gate's upgrades " .. upgrade, function()
    CONNECT_IN_TOWN, CLIENT_SERVER_HEARTBEAT_TIME = true, 1
    log_in_and_drop()
    gate.set_upgrade(upgrade)
    game.take "screen"
    for attempt = 1, 10 do
      pass_seconds(1)
      game.frames_until(function() return gate.requests() == 1 + attempt end)
    end
    t.equal({ game.screen, game.named }, { {}, {} })
    CLIENT_SERVER_HEARTBEAT_TIME = 100
    pass_seconds(1)
    t.equal(game.take "screen", { "loading off", "question on" })
    pass_seconds(3)
    t.equal({ attempts(), t.pending_restart() }, { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } })
    game.frames_until(function() return gate.open_connections() <= 1 end)

    gate.set_upgrade "accept"
    GF.setReconnectState()
    pass_seconds(1)
    t.equal(game.wait_for "named", { "reconnect" })
    t.equal(gate.handshakes()[2][4], 12)
  end)
end

t.case("an attempt's own close starts the count again, and a late acceptance is a first one", function()
  CONNECT_IN_TOWN, CLIENT_SERVER_HEARTBEAT_TIME = true, 100
  log_in_and_drop()
  gate.set_mode "hold"
  local function attempt_after(seconds)
    local before = #gate.handshakes()
    t.pass_wall_seconds(seconds)
    game.frames_until(function() return #gate.handshakes() > before end)
  end
  attempt_after(9)
  gate.hang_up()
  game.wait_for_line "gate connection closed"
  game.take "screen"
  attempt_after(10)
  t.equal(game.screen, {})

  pass_seconds(1)
  t.equal(game.screen, { "loading off", "question on" })
  gate.send_text "200 OK"
  t.equal(game.wait_for "named", { "get_player_status" })
end)

t.case("a drop outside the town changes nothing, also on entering it later", function()
  log_in_and_drop()
  GF.net_send(1, "into the void")
  CONNECT_IN_TOWN = true
  pass_seconds(3)
  t.equal({ game.screen, t.take_printed(), gate.requests() }, { {}, {}, 1 })
end)

t.case("reconnecting needs neither a login nor the common screen", function()
  CONNECT_IN_TOWN = true
  function GF.getUI() end
  GF.setReconnectState()
  pass_seconds(12)
  t.equal(#attempts(), 10)
end)

t.case("heartbeats go in town, more than an interval apart", function()
  game.log_in()
  local function beats_in(seconds)
    pass_seconds(seconds)
    return #game.take "named"
  end
  t.equal(beats_in(30), 0)
  CONNECT_IN_TOWN = true
  t.frames()
  t.equal({ beats_in(10), beats_in(1), beats_in(10), beats_in(1) }, { 0, 1, 0, 1 })

  CONNECT_IN_TOWN = false
  t.equal(beats_in(30), 0)
  CONNECT_IN_TOWN = true
  t.frames()
  t.equal(game.named, { "heartbeat" })
end)
