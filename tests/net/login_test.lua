local t = require "testing"
local GF = require "gf"
local game = require "online_game"
local login, gate, base64 = game.login, game.gate, game.base64

local function all_output()
  return table.concat(t.take_printed(), "\n") .. GF.LoadFile(GF.WritePath "log/game.csv")
end

t.case("a login hands over to the gate, and leaves no secret behind", function()
  game.start_login()
  game.account.open_id = "read@late"
  t.equal(game.wait_for "named", { "get_player_status" })

  t.equal(login.tokens(), { { "guest", "read@late", "open:sesame", "game.v1" } })
  t.equal(gate.handshakes(), { { "10042", "town1", "7", 1, "game.v1" } })
  t.same(math.type(GF.player_id), "integer")
  t.equal({ GF.player_id, GF["服务器地址"] }, { 10042, gate.url })
  game.frames_until(function() return login.open_connections() == 0 end)

  local output = all_output()
  for _, secret in ipairs { "open:sesame", gate.secret() } do
    assert(not output:find(secret, 1, true) and not output:find(base64(secret), 1, true))
  end
end)

t.case("a result may have empty fields, and more than four", function()
  login.deviate_at(4, ("200 %s   %s extra"):format(base64(gate.address), base64 "007"))
  game.log_in()
  t.equal(gate.handshakes(), { { "007", "", "", 1, "game.v1" } })
  t.equal(GF.player_id, 7)
end)

t.case("a login that fails shows the prompt, whose button leaves", function()
  local broken = "登录失败"
  for _, case in ipairs {
    { 4, "406 x", "账号不存在" }, { 4, "407", "密码错误" }, { 4, "403 x", "账号锁定中" },
    { 4, "510 x", "系统维护中" }, { 4, "500 x", "系统繁忙" },
    { 4, "408 too slow", "too slow" }, { 4, "bad news", "news" }, { 4, "", "" },
    { 4, "200", broken }, { 4, "200 YQ== town 7", broken },
    { 4, "200 a town 7 MQ==", broken }, { 4, "200 YQ== town 7 1", broken },
    { 2, "not base64", broken }, { 2, base64 "short", broken }, { 2, base64(("\0"):rep(32)), broken },
  } do
    login.deviate_at(case[1], case[2])
    game.start_login()
    game.prompt = game.wait_for("prompts")[1]
    t.equal(game.prompt.text, case[3], case[2])
    t.expect_printed "login faild!"
    t.take_printed()
  end
  t.equal({ t.pending_restart(), gate.requests() }, { nil, 0 })

  local buttons = game.prompt.buttons
  t.equal({ #buttons, buttons[1][1] }, { 1, "确定" })
  buttons[1][2]()
  assert(t.pending_restart())
end)

t.case("a long failure text reaches the prompt whole, and the console cut", function()
  local text = ("失败"):rep((16 << 20) // 6 - 1)
  login.deviate_at(4, "499 " .. text)
  game.start_login()
  t.equal(#game.wait_for("prompts")[1].text, #text)
  local printed = t.take_printed()
  local line = printed[#printed]
  t.equal({ #line < 600, line:sub(1, 23) }, { true, "login faild!\t499\t失败" })
  t.contains(line, ("失败... (%d bytes)"):format(#text))
end)

t.case("408 restarts at any step", function()
  local restarts = 0
  function GF.Restart() restarts = restarts + 1 end
  for step = 1, 4 do
    login.deviate_at(step, "408")
    game.start_login()
    game.frames_until(function() return restarts == step end)
  end
  t.expect_printed "server wait request timeout"
  t.equal(game.prompts, {})
end)

t.case("after a failure only 408 has an effect", function()
  login.deviate_at(4, "407")
  game.start_login()
  game.wait_for "prompts"
  login.send_text(("200 %s town 7 MQ=="):format(base64(gate.address)))
  login.send_text "408"
  game.frames_until(t.pending_restart)
  t.equal({ game.prompts, GF.player_id }, { {} })
end)

t.case("a challenge that is not base64 raises, and ends the login", function()
  login.deviate_at(1, ("?"):rep(1000))
  game.start_login()
  game.wait_for_line("[ERROR] base64decode error\t" .. ("?"):rep(512) .. "... (1000 bytes)")
  t.expect_host_error "base64decode error"

  login.send_text "short"
  login.send_text "408"
  game.frames_until(t.pending_restart)
  t.equal(game.prompts, {})
end)

t.case("a server that stalls is waited for, and its close is only reported", function()
  login.deviate_at(4)
  game.start_login()
  game.frames_until(function() return #login.tokens() == 1 end)
  t.pass_wall_seconds(3600)
  t.frames(3)
  t.take_printed()

  login.hang_up()
  game.wait_for_line "server close fd"
  t.frames(3)
  t.equal(t.take_printed(), { "server close fd", "[ERROR] connect error" })
  t.equal({ game.prompts, t.pending_restart() }, { {} })
end)

t.case("a connection that cannot be made says why, and reports no close", function()
  local closed_port = require("tcp_server").port
  for url, cause in pairs { ["ws://127.0.0.1:" .. closed_port] = "Connection refused", ["http://x"] = "no WebSocket URL" } do
    GF.net_open(url, "", game.account)
    game.wait_for_line(cause)
  end
  assert(not t.printed "server close fd")
end)

t.case("a server that chooses a subprotocol that was not offered is refused", function()
  login.answer_subprotocol "game.v2"
  game.start_login()
  game.wait_for_line "the server chose the subprotocol 'game.v2', but 'game.v1' was offered"
  t.frames(3)
  t.equal({ login.tokens(), game.prompts, gate.requests() }, { {}, {}, 0 })
  assert(not t.printed "server close fd")
end)

t.case("a new login replaces the connections and goes offline, also from a handler", function()
  login.deviate_at(4)
  game.start_login()
  game.frames_until(function() return #login.tokens() == 1 end)
  login.deviate_at(0)
  game.log_in()

  function GF.netprocess(message)
    table.insert(game.received, message)
    game.start_login()
    game.was_offline = not GF.get_isconnect()
  end
  gate.send "first"
  gate.send "never seen"
  t.equal(game.wait_for "named", { "get_player_status" })
  t.equal({ game.received, game.was_offline }, { { "first" }, true })
  game.frames_until(function() return login.open_connections() + gate.open_connections() == 1 end)
end)

t.case("an account without a token is an error that names the field", function()
  game.account.access_token = nil
  game.start_login()
  local errors
  game.frames_until(function()
    errors = t.take_host_errors()
    return errors[1]
  end)
  t.contains(errors[1], "`access_token` of the account must be a text")
end)
