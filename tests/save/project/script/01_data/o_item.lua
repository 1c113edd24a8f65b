return { "o_item", { { name = 0x10030001, count = 0 } } }
