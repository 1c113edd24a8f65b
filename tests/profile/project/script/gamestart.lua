local GF = require "gf"
GF.SetMainloop(GF.main)
