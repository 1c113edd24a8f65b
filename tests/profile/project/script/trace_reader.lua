-- Decodes a binary trace file, by docs/profiling.md alone. Answers the list of its records:
--   { source =, name =, costs = { {line, cost}, ... },
--     calls = { {source =, name =, defined =, line =, cost =}, ... } }
return function(bytes)
  local position = 1

  local function take(format)
    local value
    value, position = string.unpack(format, bytes, position)
    return value
  end

  local function field(tag, format)
    assert(take("B") == tag, "unexpected tag")
    return take(format)
  end

  local function read_run(record, call)
    while true do
      local word = take(">I2")
      if word == 0x7FFE then return end
      local line, cost = word & 0x7FFF, word >= 0x8000 and 1 or take("B")
      if line == 0x7FFF then line = -1 end
      if call then
        call.line, call.cost = line, cost
        table.insert(record.calls, call)
        call = nil
      else
        table.insert(record.costs, { line, cost })
      end
    end
  end

  local records = {}
  while position <= #bytes do
    local record = { source = field(1, "z"), name = field(2, "z"), costs = {}, calls = {} }
    for tag in take, "B" do
      if tag == 0 then break end
      local call
      if tag == 3 then
        call = { source = take("z"), name = field(4, "z"), defined = field(5, ">i2") }
        tag = take("B")
      end
      assert(tag == 6, "a run was expected")
      read_run(record, call)
    end
    table.insert(records, record)
  end
  return records
end
