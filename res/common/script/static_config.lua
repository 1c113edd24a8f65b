-- Save settings. A game may set `save_o_listp` to the data table that outlives a playthrough.
return {}
