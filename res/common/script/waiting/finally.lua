local xpcall, error = xpcall, error

return function(_, steps)
  local with_traceback = steps.with_traceback

  local function leave(cleanup, subject, ok, ...)
    cleanup(subject)
    if not ok then error((...), 0) end
    return ...
  end

  -- Calls f(...), then cleanup(subject), also when f raises.
  return function(cleanup, subject, f, ...)
    return leave(cleanup, subject, xpcall(f, with_traceback, ...))
  end
end
