-- The pedlar's wares.
return {
  "o_item",
  {
    { name = 0x10030001, title = "Paper lantern", price = 4 },
    { name = 0x10030002, title = "Rice cake", price = 1 },
    { name = 0x10030003, title = "Straw hat", price = 3 },
    { name = 0x10030004, title = "Oiled umbrella", price = 6 },
    { name = 0x10030005, title = "Bamboo flute", price = 9 },
    { name = 0x10030006, title = "Dried plums", price = 2 },
    { name = 0x10030007, title = "Fishing line", price = 2 },
    { name = 0x10030008, title = "Map of the far bank", price = 7 },
    { name = 0x10030009, title = "Brick of tea", price = 5 },
    { name = 0x1003000a, title = "Ink stone", price = 14 },
    { name = 0x1003000b, title = "Rope sandals", price = 3 },
    { name = 0x1003000c, title = "Brass bell", price = 8 },
    { name = 0x1003000d, title = "Flint and steel", price = 4 },
    { name = 0x1003000e, title = "Book of river songs", price = 11 },
    { name = 0x1003000f, title = "Jade pendant", price = 40 },
    { name = 0x10030010, title = "Slightly used kite", price = 2 },
  },
}
