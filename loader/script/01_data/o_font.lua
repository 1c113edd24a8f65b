-- Fonts, for the slots from 0. One that is not installed falls back to another.
return {
  "o_font",
  {
    name = "inst",
    { name = 0x1f030001, id = 1, fontname = "微软雅黑", ttf = false },
    { name = 0x1f030002, id = 2, fontname = "方正行楷简体", ttf = false },
  },
}
