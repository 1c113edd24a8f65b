-- Event definitions.
return {
  "o_event",
  {
    { name = "剧情对话", arg = { { id = "文字", type = "string" } } },
  },
}
