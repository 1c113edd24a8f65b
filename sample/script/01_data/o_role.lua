-- Characters. A row holds the values at the start; the game changes the record that reads from it.
return {
  "o_role",
  {
    { name = 0x10010001, title = "Traveller", coins = 8, pack = {} },
    { name = 0x10010002, title = "Ferryman" },
    { name = 0x10010003, title = "Pedlar" },
  },
}
