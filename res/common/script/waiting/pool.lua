-- The scripts of this folder are the framework's functions that stay on a waiting coroutine's stack.
-- They only sequence steps; the work of each step is native. A save holds them with their upvalues,
-- so an upvalue is GF, co or a function: a table of their own would be copied into the save.
local xpcall, yield, running = xpcall, coroutine.yield, coroutine.running

return function(co, steps)
  local release = steps.release

  -- The life of a pooled coroutine. Each use takes one resume with the body and its exit function,
  -- and another with the body's arguments.
  return function(pool, body, on_exit)
    while true do
      xpcall(body, co.error, yield())
      body = nil
      if on_exit then xpcall(on_exit, co.error, (running())) end
      release(pool)
      body, on_exit = yield("EXIT")
    end
  end
end
