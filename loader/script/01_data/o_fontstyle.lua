-- Text colours, as 0xBBGGRR.
return {
  "o_fontstyle",
  {
    name = "inst",
    { name = 0x1f050001, id = 1, color = 0xffffff }, -- white
    { name = 0x1f050002, id = 2, color = 0x000000 }, -- black
    { name = 0x1f050003, id = 3, color = 0x7226f9 }, -- red
    { name = 0x1f050004, id = 4, color = 0xefd966 }, -- blue
    { name = 0x1f050005, id = 5, color = 0x74dbe6 }, -- yellow
    { name = 0x1f050006, id = 6, color = 0x2ae2a6 }, -- green
    { name = 0x1f050007, id = 7, color = 0xff81ae }, -- purple
    { name = 0x1f050008, id = 8, color = 0x1f97fd }, -- orange
    { name = 0x1f050009, id = 9, color = 0x7f7f7f }, -- grey
    { name = 0x1f05000a, id = 10, color = 0x783314 }, -- dark blue
    { name = 0x1f05000b, id = 11, color = 0x500aae }, -- dark red
  },
}
