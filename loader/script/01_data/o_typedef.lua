-- Type definitions. The launcher changes none of its records, so every type is static.
return {
  "o_typedef",
  {
    { name = "o_animation", static = true, define = {} },
    { name = "o_font", static = true, define = {} },
    { name = "o_fontstyle", static = true, define = {} },
    { name = "o_misc", static = true, define = {} },
  },
}
