-- Nine-grids, grouped by folder. The launcher has none.
return {
  "o_image",
  { name = "image/" },
}
