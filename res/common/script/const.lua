-- A game replaces this with a module of its own that defines its constants.
return {}
