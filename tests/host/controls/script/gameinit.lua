local GF = require "gf"

SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST = {}, {}
GF.SetMainloop(GF.main)
