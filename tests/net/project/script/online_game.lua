-- What the network client expects of a game, noting all that it is told, and the servers to go with
-- it. A request travels as "PROTOID SESSION DATA".
local GF = require "gf"
local servers = require "game_servers"

local game = setmetatable({
  named = {},    -- the arguments of each netMessage
  received = {}, -- what netprocess got
  prompts = {},
  screen = {},   -- the calls of c_common
  account = { login_type = "guest", open_id = "玩家@1", access_token = "open:sesame" },
}, { __index = servers })

SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}
CLIENT_SERVER_HEARTBEAT_TIME = 10
GF.SetMainloop(GF.main)

function GF.net_msg_pack(request)
  assert(request.header.response == 0)
  return request.data and ("%d %d %s"):format(request.header.protoid, request.header.session, request.data)
end

function GF.netMessage(name, ...) table.insert(game.named, select("#", ...) > 0 and table.pack(name, ...) or name) end
function GF.netprocess(message) table.insert(game.received, message) end
GF.api["添加提示框"] = function(text, buttons) table.insert(game.prompts, { text = text, buttons = buttons }) end

local common = {}
for method, label in pairs { ["询问断线重连"] = "question", ["显示加载中"] = "loading" } do
  common[method] = function(self, shown)
    assert(self == common)
    table.insert(game.screen, label .. (shown and " on" or " off"))
  end
end
function GF.getUI(name) return name == "v_common" and { c_common = common } or nil end

-- The list of that name, which then starts afresh.
function game.take(name)
  local list = game[name]
  game[name] = {}
  return list
end

function game.wait_for(name, count)
  servers.frames_until(function() return #game[name] >= (count or 1) end)
  return game.take(name)
end

function game.wait_for_line(piece)
  servers.frames_until(function() return require("testing").printed(piece) end)
end

function game.start_login() GF.net_open(servers.login.url, "game.v1", game.account) end

function game.log_in()
  game.start_login()
  assert(game.wait_for("named")[1] == "get_player_status")
end

return game
