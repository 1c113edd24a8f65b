return { "o_typedef", { { name = "o_school", static = true } } }
