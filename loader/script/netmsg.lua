-- A template for a game's network message handlers. The launcher does not load it.
local GF = require "gf"

local handlers = {}

function handlers.login(message)
  GF.getUI("v_login").c_login:login(message)
end

function handlers.chat(message)
  GF.getUI("v_chat_box").c_chat_box:chat(message)
end

return handlers
