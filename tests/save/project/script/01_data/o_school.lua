return { "o_school", { { name = 0x10040001, title = "north" } } }
