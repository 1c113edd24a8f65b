return {
  resume_and_yield = function()
    local resume, yield = coroutine.resume, coroutine.yield
    local waiting = coroutine.create(function()
      while true do yield() end
    end)
    return function(count)
      for _ = 1, count do resume(waiting) end
    end
  end,
}
