local yield = coroutine.yield

return function(GF, steps)
  local describe_wait, accept_case = steps.describe_wait, steps.accept_case
  local print_trace, reject_userdata_locals = steps.print_trace, steps.reject_userdata_locals

  local function is_interaction(name)
    return name == "角色交互" or name == "选择角色" or name == "选择场景"
      or name == "新迷宫事件_点击任务事件卡片"
  end

  local function announce(name, patterns)
    if is_interaction(name) then GF.call("wait_case_" .. name, patterns) end
    GF.noti_call(name, patterns)
  end

  local function conclude(name, patterns)
    if is_interaction(name) then GF.call("wait_case_end_" .. name, patterns) end
    GF.noti_call(name .. "end", patterns)
  end

  function GF.wait1(...)
    GF.case(0, ...)
    local name, patterns = describe_wait(...)
    announce(name, patterns)
    if GF.isKorvath then print_trace("--== wait1", name) end
    local fired = yield()
    if GF.isKorvath then print_trace("--== continue wait1", name) end
    if GF.notify[name .. "end"] then conclude(name, patterns) end
    accept_case(fired)
  end

  function GF.wait_case()
    local cases = GF.get_case_event()
    for i = 1, #cases do announce(cases[i][1], cases[i]) end
    if GF.isKorvath then print_trace("--== wait_case") end
    local fired = yield()
    if GF.isKorvath then print_trace("--== continue wait_case") end
    if GF.strict_debug then reject_userdata_locals() end
    for i = 1, #cases do conclude(cases[i][1], cases[i]) end
    return accept_case(fired)
  end

  function GF.wait_case_pure()
    return accept_case(yield())
  end
end
