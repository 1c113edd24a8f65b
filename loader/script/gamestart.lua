-- Queues the launcher's first program, which starts at the next logic tick.
require "require_a_n"
local GF = require "gf"

SAVE_EVENT_LIST = {}
SAVE_EVENT_COUNT_LIST = {}
NEW_DATA_TEST_QRB = false

function GF.api.init()
  GF.call("loader_init")
end

GF.start_program("init")
