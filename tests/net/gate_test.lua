local t = require "testing"
local GF = require "gf"
local game = require "online_game"
local gate = game.gate

local function wait_for_messages(count)
  game.frames_until(function() return #gate.messages() >= count end)
  return gate.messages()
end

t.case("requests are numbered while connected, and dropped in silence before", function()
  t.take_printed()
  GF.net_send(1, "offline")
  gate.set_mode "hold"
  game.start_login()
  game.frames_until(function() return gate.handshakes()[1] end)
  GF.net_send(1, "not yet accepted")
  t.equal({ GF.player_id, GF.get_isconnect() or false, t.take_printed() }, { 10042, false, {} })

  gate.send_text "200 OK"
  game.wait_for "named"
  GF.net_send(nil, "no protocol")
  GF.net_send(5, "by number")
  GF.net_send(6, false)
  t.expect_printed "send msg failed"
  GF.net_send({ id = 7 }, "by record")
  t.equal(wait_for_messages(2), { "5 1 by number", "7 3 by record" })

  gate.set_mode "record"
  game.log_in()
  GF.net_send(5, "next login")
  t.equal(wait_for_messages(3)[3], "5 4 next login")
end)

t.case("messages of every size pass both ways, in order", function()
  gate.set_mode "echo"
  game.log_in()
  function GF.net_msg_pack(request) return request.data end
  local sent = {}
  for i, size in ipairs { 0, 1, 7, 8, 9, 112, 65528, 3 << 20, 2 } do
    sent[i] = ("\0\255abc"):rep(size // 5 + 1):sub(1, size)
    GF.net_send(1, sent[i])
  end
  for i, message in ipairs(game.wait_for("received", #sent)) do assert(message == sent[i], i) end
end)

t.case("a message that does not decrypt, or whose handler raises, costs no other", function()
  game.log_in()
  local keep = GF.netprocess
  function GF.netprocess(message) keep(message ~= "poison" and message or error "bad handler") end
  gate.send_binary "not a multiple of eight"
  gate.send_binary ""
  gate.send "poison"
  gate.send "later"
  t.equal(game.wait_for "received", { "later" })
  t.expect_host_error "bad handler"
  t.expect_printed "does not decrypt"
  t.contains(GF.LoadFile(GF.WritePath "log/game.csv"), "23 bytes that does not decrypt")
end)

t.case("a handler that raises for every message of a flood slows no frame to one message", function()
  local json = require "json"
  game.log_in()
  local handled = 0
  function GF.netprocess(message)
    handled = handled + 1
    json.decode(message)
  end
  local per_frame, frames = 100, 200
  for _ = 1, frames do
    gate.send("not JSON", per_frame)
    t.frames()
  end
  local more_frames = 0
  game.frames_until(function()
    more_frames = more_frames + 1
    return handled == per_frame * frames
  end)
  local errors = t.take_host_errors()
  t.equal({ more_frames <= 10, #errors <= frames + more_frames }, { true, true }, more_frames)
  t.contains(errors[1], "bad JSON")
  t.expect_printed "more messages of the gate raised too"
  t.take_printed()
end)

t.case("decoding the longest message takes a bounded amount of memory", function()
  local json = require "json"
  gate.set_mode "echo"
  game.log_in()
  local outcome, script_memory, process_rise
  function GF.net_msg_pack(request) return request.data end
  function GF.netprocess(message)
    collectgarbage "stop"  -- so that the count holds all that the decoding made
    process_rise, outcome, script_memory = t.memory_rise(function()
      local script_before = collectgarbage "count"
      local decoded = table.pack(pcall(json.decode, message))
      return decoded, collectgarbage "count" - script_before
    end)
    collectgarbage "restart"
  end
  local longest = 16 << 20
  GF.net_send(1, "[" .. ("[],"):rep((longest - 16) // 3 - 1) .. "[]]")
  game.frames_until(function() return outcome end)
  t.equal(outcome[1], false)
  t.contains(outcome[2], "the JSON text is too large: its values take more than 128 MiB")
  -- The script values in KiB, the peak in MiB. The process's peak holds what else it does then
  -- too, and the sanitizers' records.
  assert(script_memory < 130 << 10, script_memory // 1024 .. " MiB of script values")
  assert(process_rise < 400, process_rise .. " MiB more at the peak")
end)

t.case("any answer to the handshake but 200 OK restarts", function()
  gate.set_mode "hold"
  game.start_login()
  game.frames_until(function() return gate.handshakes()[1] end)
  gate.send_text "200 OK "
  game.frames_until(t.pending_restart)
  t.expect_printed "[ERROR] connect error"
  t.equal({ game.named, GF.get_isconnect() or false }, { {}, false })
end)

t.case("only the analytics notice goes to the server", function()
  t.take_printed()
  GF.notify_server_event(nil, "ignored")
  GF.notify_server_event({ id = 836 }, "kind", "text", "more")
  GF.notify_server_event({ id = 836 })
  GF.notify_server_event({ id = 1, func = "level_up" }, 3, 4)
  t.equal(game.named, { { "syncOSSRecord", "kind", "text", n = 3 }, { "syncOSSRecord", n = 3 } })
  t.equal(t.take_printed(), { "notify_server_event\tlevel_up\t3\t4" })

  GF.netMessage = nil
  GF.notify_server_event({ id = 836 }, "kind", "text")
  GF.notify_server_event({ id = 836 }, "kind", "text")
  t.equal(t.take_printed(), { "error:\tthe analytics records are dropped: the game defines no GF.netMessage" })
end)
