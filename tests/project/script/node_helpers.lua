-- For tests that build node trees.
local engine = require "engine"
local nodes = {}

-- A Quad of that size in `parent`, with its bottom-left corner at (x, y) from the parent's.
function nodes.box(parent, name, x, y, width, height)
  local node = engine.Quad()
  node.name, node.anchor = name, 0
  node.left, node.right, node.bottom, node.top = x, x + width, y, y + height
  if parent then parent.addChild(node) end
  return node
end

-- Attaches an instance of the class, or of the module of that name, and assigns its properties.
function nodes.attach(node, name, properties, class)
  node[name] = setmetatable({}, class or require(name))
  for property, value in pairs(properties or {}) do node[name][property] = value end
  return node[name]
end

-- Attaches a plain table of hooks.
function nodes.hook(node, hooks)
  node.c_hooks = hooks
  return node
end

-- One field of each child, or a list of several.
function nodes.each(parent, field, ...)
  local values = {}
  for i = 1, parent.childCount do
    local child = parent.getChildAt(i - 1)
    values[i] = ... and { child[field], child[...] } or child[field]
  end
  return values
end

-- Two functions: one notes an entry, the other answers the entries noted since its last call.
function nodes.log()
  local entries = {}
  return function(entry) entries[#entries + 1] = entry end, function()
    local taken = entries
    entries = {}
    return taken
  end
end

return nodes
