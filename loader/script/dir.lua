-- Folder id to folder.
return {
  [0x2000000] = "fonts",
  [0x3000000] = "framelist",
  [0x3010000] = "framelist/effect",
  [0x4000000] = "particle",
  [0x5000000] = "spine",
  [0x6000000] = "image",
  [0x9000000] = "audio",
}
