-- Folder id to folder, for a game that names no folders beyond the framework's.
return {}
