-- The events that the screens trigger and the story waits for.
return {
  "o_event",
  {
    { name = "dialogue", arg = {} },
    { name = "choice", arg = { { id = "answer", type = "string" } } },
    { name = "buy", arg = { { id = "item", type = "int" } } },
    { name = "leave_shop", arg = {} },
  },
}
