-- Frame-sequence animations.
return {
  "o_animation",
  {
    name = "inst",
    {
      name = 0x1f090001,
      rate = 30,
      ["循环"] = 1,
      ["类别"] = "effect",
      ["图像"] = {
        0x56030001, 0x56030002, 0x56030003, 0x56030004, 0x56030005, 0x56030006, 0x56030007,
      },
    },
  },
}
