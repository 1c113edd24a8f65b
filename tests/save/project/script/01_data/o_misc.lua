return { "o_misc", { { name = 0x100f0001 } } }
