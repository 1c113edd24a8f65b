local yield = coroutine.yield

return function(GF, steps)
  local describe_wait, accept_case = steps.describe_wait, steps.accept_case
  local print_trace, reject_userdata_locals = steps.print_trace, steps.reject_userdata_locals
  local expect_to_wait = steps.expect_to_wait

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

  -- Unless something would see it, the pattern list of a wait is not made.
  local framework_case, framework_noti_call = GF.case, GF.noti_call
  local function is_announced(name)
    return GF.notify[name] or is_interaction(name) or GF.noti_call ~= framework_noti_call
  end

  function GF.wait1(first, ...)
    expect_to_wait "wait1"
    local made = GF.case(0, first, ...)
    -- The framework's case has cut the name already.
    local name = made and GF.case == framework_case and made[1] or describe_wait(first, ...)
    local patterns
    if is_announced(name) then
      patterns = type(first) == "table" and first or { first, ... }
      announce(name, patterns)
    end
    if GF.isKorvath then print_trace("--== wait1", name) end
    local fired = yield()
    if GF.isKorvath then print_trace("--== continue wait1", name) end
    if GF.notify[name .. "end"] then
      conclude(name, patterns or type(first) == "table" and first or { first, ... })
    end
    -- A case that wait1 made for itself is seen by nothing once it has fired, and serves again.
    accept_case(fired, fired == made and type(first) ~= "table")
  end

  function GF.wait_case()
    expect_to_wait "wait_case"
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
    expect_to_wait "wait_case_pure"
    return accept_case(yield())
  end
end
