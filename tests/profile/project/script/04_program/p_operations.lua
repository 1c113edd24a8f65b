local GF = require "gf"
local spend = require("testing").pass_processor_seconds
local t = GF.api

t['通用_等待'] = function() spend(4) end
GF.api["indexed"] = function() spend(3) end
function GF.api.dotted() spend(2) end
t['instant'] = function() end
t.unknown = function() spend(1) end
