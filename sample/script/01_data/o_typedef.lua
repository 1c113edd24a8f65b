-- A static type's records never change. A `needcopy` field holds a table that the game changes in
-- place, so each record gets a copy of its own.
return {
  "o_typedef",
  {
    { name = "o_role", define = { { name = "pack", needcopy = true } } },
    { name = "o_item", define = {}, static = true },
    { name = "o_misc", define = {} },
  },
}
