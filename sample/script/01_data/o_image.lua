-- Nine-grids: images that stretch without their corners. The numbers are the four insets.
return {
  "o_image",
  {
    name = "image/",
    { name = 0x56000002, 14, 14, 14, 14 }, -- panel
    { name = 0x56000003, 12, 12, 12, 12 }, -- button
    { name = 0x56000004, 12, 12, 12, 12 }, -- button, hovered
    { name = 0x56000005, 12, 12, 12, 12 }, -- button, pressed
  },
}
