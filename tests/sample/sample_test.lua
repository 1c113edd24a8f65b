-- Plays the sample game with the pointer.
local t = require "testing"
local pointer = require "pointer"
local GF = require "gf"

local function line() return GF.FindNode("v_story", "dialogue", "line").text end
local function go_on() pointer.click(GF.FindNode("v_story", "dialogue")) end
local function answer(text) pointer.click(GF.FindNode("v_story", "answers", text)) end

local function walk_to_the_landing()
  t.frames()
  go_on()
  go_on()
  t.contains(line(), "what will it be")
end

local function shop_row(title)
  for _, row in ipairs(GF.getUIChildren(GF.FindNode("v_shop", "panel", "list", "content"))) do
    if row.visible and row.c_button.text == title then return row end
  end
end

t.case("the fare is earned, a lantern bought and the river crossed", function()
  walk_to_the_landing()
  answer("Board the ferry")
  t.contains(line(), "That is not 12 coins")
  go_on()
  for _ = 1, 2 do
    answer("Help haul in the nets")
    go_on()
  end

  answer("See the pedlar's wares")
  pointer.click(shop_row("Paper lantern"))
  pointer.click(shop_row("Paper lantern"))
  pointer.click(GF.FindNode("v_shop", "panel", "Leave"))
  t.equal(GF.getUI("v_shop"), nil)
  go_on()

  answer("Board the ferry")
  t.contains(line(), "You hold your lantern")
  t.equal(GF.FindNode("v_story", "status", "coins").text, "Coins: " .. 8 + 2 * WAGE - 4 - FARE)
end)

t.case("the shop's rows are reused down to the last item, and a drag buys nothing", function()
  walk_to_the_landing()
  answer("See the pedlar's wares")
  local x, y = pointer.centre(shop_row("Oiled umbrella"))
  pointer.move(x, y)
  pointer.press()
  for step = 1, 3 do pointer.move(x, y + 12 * step) end
  pointer.release()
  t.equal(GF.QueryName(HERO).pack, {})

  for _ = 1, 40 do pointer.wheel_down() end
  t.equal(shop_row("Paper lantern"), nil)
  local kite = shop_row("Slightly used kite")
  pointer.click(kite)
  t.equal(kite.getChildByName("price").text, "In your pack")
  t.equal(GF.QueryName(HERO).coins, 6)
end)

t.case("the common screen's prompt comes to the front and keeps clicks from the story", function()
  t.frames()
  local pressed, before = false, line()
  GF.call("添加提示框", "Login failed", { { "确定", function() pressed = true end } })
  go_on()
  t.equal(line(), before)
  pointer.click(GF.FindNode("v_common", "prompt", "buttons", "确定"))
  t.equal({ pressed, GF.FindNode("v_common", "prompt").visible }, { true, false })
end)
