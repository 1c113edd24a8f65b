-- Type id to data table.
return {
  [0x1001] = "o_role",
  [0x1003] = "o_item",
  [0x100f] = "o_misc",
  [0x1f01] = "o_typedef",
  [0x1f02] = "o_image",
  [0x1f04] = "o_event",
}
