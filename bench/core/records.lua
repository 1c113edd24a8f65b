local GF = require "gf"

local ROWS = 1000
local FIRST = 0x10010001
local WANTED = FIRST + ROWS // 2

local function load_roles(static)
  local rows, types = {}, {}
  for i = 1, ROWS do rows[i] = { name = FIRST + i - 1, level = i, title = "role " .. i } end
  for i = 1, 50 do types[i] = { name = "type " .. i } end
  types[#types + 1] = { name = "role", static = static, define = { { name = "bag", needcopy = true } } }
  package.loaded.luaid = { [0x1001] = "o_role" }
  package.loaded.o_typedef = { "typedef", types }
  package.loaded.o_role = { "role", rows }
  GF.QueryInit "o_role"
  return rows
end

local function query_levels(count)
  local QueryName, id = GF.QueryName, WANTED
  for _ = 1, count do
    local _ = QueryName(id).level
  end
end

return {
  static_value = function()
    load_roles()
    return query_levels
  end,

  own_value = function()
    load_roles()
    for _, role in ipairs(GF.DBTable "o_role") do role.level = 1 end
    return query_levels
  end,

  static_type = function()
    load_roles(true)
    return query_levels
  end,

  plain_read = function()
    local by_id = {}
    for _, row in ipairs(load_roles()) do by_id[row.name] = row end
    return function(count)
      local records, id = by_id, WANTED
      for _ = 1, count do
        local _ = records[id].level
      end
    end
  end,
}
