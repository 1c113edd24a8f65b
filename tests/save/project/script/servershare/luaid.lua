return { [0x1001] = "o_role", [0x1003] = "o_item", [0x1004] = "o_school", [0x100f] = "o_misc" }
