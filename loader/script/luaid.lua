-- Type id to module.
return {
  [0x1f09] = "o_animation",
  [0x1f04] = "o_event",
  [0x1f03] = "o_font",
  [0x1f05] = "o_fontstyle",
  [0x1f02] = "o_image",
  [0x100f] = "o_misc",
  [0x1f01] = "o_typedef",
  [0x4001] = "p_loader",
}
