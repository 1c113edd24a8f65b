-- A template for a project's five groups. The launcher does not read it.
return { {}, {}, {}, {}, {} }
