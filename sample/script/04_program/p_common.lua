-- The operations that the framework calls by name. It calls them outside any program, so none of
-- them may wait.
local GF = require "gf"

-- A prompt, such as for a failed login. Each button is { label, action }.
GF.notify["添加提示框"] = function(text, buttons)
  GF.addUI("v_common").c_common:prompt(text, buttons)
end

-- Before leaving after a lost connection: restore the battle speed. This game has no battles.
GF.api["系统_退出战斗速度还原"] = function() end
