-- The folder in the game folder whose presence says that the shipped archive has been unpacked.
return "/8"
