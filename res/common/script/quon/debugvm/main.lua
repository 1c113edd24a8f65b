-- The entry script of the debug VM. The game starts the debugger with
--
--   bridge.start("quon/debugvm/main", { host = "127.0.0.1", port = 9224, id = "game",
--                                       args = {}, pause_on_start = false })
--
-- and this builds the debugger's configuration from those options, connects to the front end,
-- and hooks the game for the events that the front end's rules need.
local Debugger = require "quon/debugvm/core/debugger"

local _, options = table.unpack(Debugger.get_host_args())
options = options or {}

local debugger = Debugger.new {
  iostream = { host = options.host or "127.0.0.1", port = options.port or 9224 },
  session = { id = options.id or "game", args = options.args or {} },
  pause_on_start = options.pause_on_start == true,
}
debugger:start()
debugger:attach()
