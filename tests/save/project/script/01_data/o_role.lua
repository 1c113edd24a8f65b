return { "o_role", {
  { name = 0x10010001, hp = 10, __weapon = 0x10030001 },
  { name = 0x10010002, hp = 20 },
} }
