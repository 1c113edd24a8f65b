-- Programs that wait in the middle of several kinds of statement, so that a save holds their code
-- and their frames: loops of both kinds, varargs, closures, a metamethod and a protected call.
function GF.api.counting()
  local total = 0
  for i = 1, 3 do
    for _, word in ipairs { "a", "bb" } do
      total = total + #word * i
      GF.wait1 "go"
    end
  end
  outcome = total
end

function GF.api.gathering(...)
  local list = { ... }
  local function tail(first, ...) return GF.wait_time(10), first, select("#", ...) end
  for _ = 1, 3 do list[#list + 1] = select(3, tail(1, 2, 3)) end
  outcome = table.concat(list, "-") .. "."
end

function GF.api.guarded()
  local lazy = setmetatable({}, { __index = function(_, key) GF.wait1 "go" return key end })
  local ok, text = pcall(function() return lazy.field .. "!" .. lazy[2] end)
  outcome = ok and text
end

for _, name in ipairs { "counting", "gathering", "guarded" } do GF.start_program(name) end
