-- What belongs to no character: here, how far the story has come.
return {
  "o_misc",
  {
    { name = 0x100f0001, scene = "scene_arrival" },
  },
}
