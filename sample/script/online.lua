-- What the network client needs of a game. This one has nothing to ask of its server: it logs in,
-- stays connected, and prints what it is told. Its messages are JSON.
local GF = require "gf"
local json = require "json"

-- The whole story counts as the town, where the client sends heartbeats and reconnects.
CONNECT_IN_TOWN = true
CLIENT_SERVER_HEARTBEAT_TIME = 10

local PROTOCOL_IDS = { get_player_status = 1, reconnect = 2, heartbeat = 3, syncOSSRecord = 4 }

function GF.net_msg_pack(request)
  return json.encode(request)
end

-- A player who is online keeps their saves in a folder of their own, so the story that began
-- before the login is the player's own only when they have none there. The gate may accept the
-- game again later, after a reconnect was given up; by then the story is the player's, and stays.
local taken_up = false

function GF.netMessage(name, ...)
  if name == "get_player_status" then
    print("Online as player", GF.player_id)
    GF.call("open_saves")
    if not taken_up then GF.call("load_game") end
    taken_up = true
  end
  GF.net_send(PROTOCOL_IDS[name], { ... })
end

function GF.netprocess(message)
  print("The server says", message)
end

local online = {}

function online.log_in(url)
  GF.net_open(url, "", { login_type = "guest", open_id = "traveller", access_token = "" })
end

return online
