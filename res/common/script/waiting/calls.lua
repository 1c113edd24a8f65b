local type, select, pack, unpack = type, select, table.pack, table.unpack

return function(GF, steps)
  local call_without_operation = steps.call_without_operation
  local copy_descriptor, spread_descriptor = steps.copy_descriptor, steps.spread_descriptor

  -- Reading an element resolves its lazy reference in place.
  local function call_descriptor(descriptor, ...)
    local copy, count = copy_descriptor(descriptor)
    if count then
      for i = 1, count do local _ = copy[i] end
    else
      local i = 1
      while copy[i] do i = i + 1 end
    end
    return (GF.call(spread_descriptor(copy, count, ...)))
  end

  -- The twin is looked up only now, since the operation may have registered it. Up to three
  -- arguments after `ex` travel as parameters, so that a call without a twin allocates nothing;
  -- more are packed.
  local function present(func, ex, n, a, b, c, ...)
    if not GF.notify[func] then return ... end
    if n == 0 then
      GF.noti_call(func, ex)
    elseif n == 1 then
      GF.noti_call(func, ex, a)
    elseif n == 2 then
      GF.noti_call(func, ex, a, b)
    elseif n == 3 then
      GF.noti_call(func, ex, a, b, c)
    else
      GF.noti_call(func, ex, unpack(a, 1, n))
    end
    return ...
  end

  function GF.call(func, ex, ...)
    local f = GF.api[func] -- the call profiler knows operations by this local's name
    if not f then
      local kind = type(func)
      if kind == "function" then
        f = func
      elseif kind ~= "string" and GF.IsTable(func) then
        return call_descriptor(func, ex, ...)
      else
        call_without_operation(func, ex, ...)
        return nil
      end
    end
    local n = select("#", ...)
    if n > 3 then return present(func, ex, n, pack(...), nil, nil, f(ex, ...)) end
    local a, b, c = ...
    return present(func, ex, n, a, b, c, f(ex, ...))
  end

  function GF.o_meta.__len(list)
    local n = list.n
    if n then return n + 1 end
    local length = 0
    while list[length + 1] do length = length + 1 end
    return length
  end
end
