-- The link under a front end that sends what no front end should.
local t = require "testing"
local frontend = require "debug_frontend"
local bridge = require "quon/bridge"
console = require "quon/hostvm/console"
debugger = require "quon/hostvm/debugger"

local kMiB = 1 << 20

for _, length in ipairs { 4 * 1024 * kMiB - 1, 16 * kMiB + 1 } do
  t.case(("a frame of %d bytes drops the link, and the game runs on"):format(length), function()
    bridge.start("quon/debugvm/main", { host = "127.0.0.1", port = frontend.listen(), id = "game", args = {} })
    local rise = t.memory_rise(function()
      frontend.flood(("<I4"):pack(length), 300 * kMiB)
      -- The game's frames go on, and at each the debugger polls the link.
      local frames = 0
      repeat
        t.frames()
        debugger.repl()
        frames = frames + 1
      until frontend.wait_for_close(10) or frames == 1000
      assert(not frontend.is_connected(), "the link is still open")
    end)
    assert(frontend.flooded() < 32 * kMiB, frontend.flooded() .. " bytes were taken")
    assert(rise < 32, rise .. " MiB")
    t.frames(3)
    debugger.pause()  -- it has no front end to wait for
  end)
end
