-- Images of one table that claims more room than it holds, as a hostile file or server would send.
local persist = require "persist"

local function natural(n)
  local bytes = ""
  for _ = 1, 10 do
    if n < 0x80 then return bytes .. string.char(n) end
    bytes, n = bytes .. string.char(n & 0x7f | 0x80), n >> 7
  end
end

local claims = {}

-- No externals, one object: a table with that many elements and pairs, no metatable, then `rest`.
function claims.image(elements, pairs, rest)
  return persist.seal(natural(0) .. natural(1) .. "\6" .. natural(elements) .. natural(pairs) .. "\0" .. rest)
end

-- Its elements are there, all nil, but not its pairs: the bytes end after the elements.
function claims.unbacked(elements, pairs) return claims.image(elements, pairs, ("\0"):rep(elements)) end

-- Every pair is there, and each is [true] = true, so that the table holds one pair in the end.
function claims.repeated(pairs) return claims.image(0, pairs, ("\2\2"):rep(pairs) .. "\0") end

return claims
