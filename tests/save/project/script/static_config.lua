return { save_o_listp = "o_item" }
