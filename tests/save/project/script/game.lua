-- The framework, set up as a game would. The globals keep saved programs free of upvalues.
SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}
SCENARIO, HERO, FRIEND, SWORD, SCHOOL = 0x103c0001, 0x10010001, 0x10010002, 0x10030001, 0x10040001

GF = require "gf"
GF.api["upgrade"] = function() end
GF.api["系统_还原界面"] = function() end
GF.api["动画是否正在播放"] = function() end
GF.SetMainloop(GF.main)

function hero() return GF.QueryName(HERO) end

return GF
