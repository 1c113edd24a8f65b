-- What the engine and the framework let a project choose.
return {
  game_name = "vqmt", -- must be the launcher's
  title = "The Last Ferry", -- the window's

  -- The older layout saves the story in mid-sentence; the new one saves only records. A real game
  -- settles on one. This one runs with either: set GF_SAMPLE_LAYOUT=new to try the new one.
  new_data_layout = os.getenv("GF_SAMPLE_LAYOUT") == "new",

  -- The WebSocket URL of a login server. Without one, the game is played offline.
  login_server = os.getenv("GF_SAMPLE_LOGIN"),
}
