local t = require "testing"
local GF = require "gf"
local network = require "network"
local server = require "tcp_server"

GF.SetMainloop(GF.main)

local function frame(text) return (">s2"):pack(text) end

-- A request is "NAME SESSION ARGS"; the server sends "SESSION ARGS" or "NAME TYPE INFO".
network.set_protocol(
  function(id, args, session) return ("%s %d %s"):format(id, session, args) end,
  function(message)
    local first, rest = message:match "(%S+) (.*)"
    if tonumber(first) then return "response", tonumber(first), rest end
    return "request", first, { type = rest:match "%S+", info = rest:match " (.*)" }
  end)

local function connected()
  server.listen()
  local st = network.connect("127.0.0.1", server.port)
  server.accept()
  server.frames_until(function() return st.state == 2 end)
  return st
end

t.case("the framings cut one message off, or leave the text alone", function()
  local long = ("x"):rep(0x1ff)
  for _, case in ipairs {
    { "unpack_package", "", nil, "" }, { "unpack_package", "\0", nil, "\0" },
    { "unpack_package", "\0\3ab", nil, "\0\3ab" }, { "unpack_package", "\0\0ab", "", "ab" },
    { "unpack_package", "\1\255" .. long .. "\0", long, "\0" },
    { "unpack_line", "a.b", nil, "a.b" }, { "unpack_line", "a\r\nb\n", "a\r", "b\n" },
  } do
    t.equal({ network[case[1]](case[2]) }, { case[3], case[4] }, case[2])
  end
  t.equal(GF.Pack(long, 1), frame(long))
  t.equal(#GF.Pack(("x"):rep(0xffff)), 0x10001)
  t.raises("do not fit", GF.Pack, ("x"):rep(0x10000))
end)

t.case("responses find their callbacks, which may wait or raise", function()
  network.default(connected())
  local seen = {}
  function GF.recv(kind, info) seen[#seen + 1] = kind .. "/" .. info end
  network.send("ask", "a", function(args)
    GF.wait_time(1000)
    seen[#seen + 1] = args
  end)
  network.send("tell", "b")
  network.send("ask", "password", function() error "bad callback" end)
  local requests = frame "ask 1 a" .. frame "tell 2 b" .. frame "ask 3 password"
  t.equal(server.read(#requests), requests)
  assert(not t.printed "password")

  server.write(frame "3 x" .. frame "1 one" .. frame "1 again" .. frame "other 1 2" .. frame "cproto chat hi")
  server.frames_until(function() return #seen == 2 end)
  t.equal(seen, { "chat/hi", "one" })
  t.expect_printed "bad callback"
end)

t.case("pieces are joined, and what came before the close is still handled", function()
  local st, lines = connected(), {}
  st.unpack = network.unpack_line
  function st.recv(_, line) lines[#lines + 1] = line end
  server.write "sp"
  server.frames_until(function() return st.last == "sp" end)
  server.write("lit\n" .. ("many\n"):rep(2000) .. "unfinished")
  server.close()
  server.frames_until(function() return st.state == 0 end)
  t.equal({ lines[1], #lines, st.last }, { "split", 2001, "" })

  network.sendline(st, "late")
  t.expect_printed "closed\t5\t0"
end)

t.case("a burst of messages is handed over a few thousand a frame at most, and then the close", function()
  local burst = 1 << 18
  for _, case in ipairs {
    { network.unpack_line, ("\n"):rep(burst) .. "last\n" },
    { network.unpack_package, ("\0\0"):rep(burst) .. frame "last" },
  } do
    local st, count, last, most, before = connected(), 0, nil, 0, 0
    st.unpack = case[1]
    function st.recv(_, message) count, last = count + 1, message end
    server.write(case[2])
    server.close()
    server.frames_until(function()
      most, before = math.max(most, count - before), count
      return st.state == 0
    end)
    t.equal({ count, last }, { burst + 1, "last" })
    assert(most <= 4096, most .. " messages in one frame")
  end
end)

t.case("a line may have up to 64 KiB, and a peer that sends more without a break is cut off", function()
  local st, lines = connected(), {}
  st.unpack = network.unpack_line
  function st.recv(_, line) lines[#lines + 1] = #line end
  local longest = 64 << 10
  server.write(("x"):rep(longest) .. "\n" .. ("y"):rep(1000) .. "\n")
  server.frames_until(function() return #lines == 2 end)
  t.equal(lines, { longest, 1000 })

  collectgarbage()
  local before, most, sent = collectgarbage "count", 0, 0
  local chunk = ("z"):rep(16 << 10)
  while st.state == 2 and sent < 8 << 20 do
    if pcall(server.write, chunk) then sent = sent + #chunk end
    t.frames(2)
    most = math.max(most, collectgarbage "count" - before)
  end
  t.equal({ st.state, #st.last, #lines }, { 0, 0, 2 })
  assert(sent <= 4 * longest, sent)
  assert(most < 4096, most .. " KiB more")
  t.expect_printed(("127.0.0.1:%d: a line of more than 65536 bytes came without \"\\n\"; the connection is closed")
    :format(server.port))
end)

t.case("a handler may change the framing of what follows", function()
  local st, seen = connected(), {}
  st.unpack = network.unpack_line
  function st.recv(_, message)
    seen[#seen + 1] = message
    st.unpack = network.unpack_package
  end
  server.write("switch\n" .. frame "framed" .. "\0")
  server.frames_until(function() return #seen == 2 end)
  t.equal({ seen, st.last }, { { "switch", "framed" }, "\0" })
end)

t.case("a send that the system cannot take at once is finished later", function()
  local st, line, received = connected(), ("0123456789"):rep(800000), ""
  network.sendline(st, line)
  network.sendline(st, "end")
  server.frames_until(function()
    received = received .. server.read_available()
    return #received >= #line + #"\nend\n"
  end)
  assert(received == line .. "\nend\n")
end)

t.case("after the time-out it goes on trying, and sends what was held back", function()
  local calls = 0
  local st = network.connect("127.0.0.1", server.port, function() calls = calls + 1 end)
  network.sendline(st, "early")
  t.set_frame_time(100)
  t.frames(148)
  assert(not t.printed "connect failed")
  t.frames()
  t.expect_printed "connect failed !!!!"
  t.equal(st.state, 1)

  server.listen()
  server.frames_until(function() return st.state == 2 end)
  server.accept()
  t.equal({ server.read(6), calls }, { "early\n", 1 })
end)

t.case("a handler may close its state or connect it anew", function()
  local st, seen = connected(), {}
  function st.recv(_, message)
    seen[#seen + 1] = message
    if message == "bye" then network.close(st) else t.same(network.connect(st.ip, st.port), st) end
  end
  server.write(frame "again" .. frame "stale" .. "\0")
  server.frames_until(function() return seen[1] end)
  t.equal(server.read(1), "")

  server.accept()
  server.write(frame "bye" .. frame "stale")
  server.frames_until(function() return st.state == 0 end)
  t.equal({ seen, server.read(1) }, { { "again", "bye" }, "" })
end)
