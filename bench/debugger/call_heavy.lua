local bridge = require "quon/bridge"

local function fibonacci(n)
  if n < 2 then return n end
  return fibonacci(n - 1) + fibonacci(n - 2)
end

local function work(rounds)
  for _ = 1, rounds do fibonacci(15) end
end

local cases = {}

function cases.alone()
  return work
end

-- The debugger's modules are there, as in every game, but nothing starts them.
function cases.not_started()
  require "quon/hostvm/console"
  require "quon/hostvm/debugger"
  return work
end

function cases.attached(port)
  bridge.start("quon/debugvm/main", { host = "127.0.0.1", port = port, id = "bench", args = {} })
  return work
end

return cases
