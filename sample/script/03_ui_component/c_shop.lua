--[[3003
Fills the shop's pooled list from the table o_item.
]]
local GF = require "gf"
local widgets = require "widgets"

local c_shop = GF.com()

-- A row shows another item each time that it scrolls out of the window and comes back.
local function fill_row(row, index)
  local item = GF.QueryIndex("o_item", index)
  if not item then return end -- past the end of the list

  local owned = GF.call("carries", item.name)
  local affordable = item.price <= GF.QueryName(HERO).coins
  local price = row.getChildByName("price")
  price.text = owned and "In your pack" or tostring(item.price)
  price.color = affordable and not owned and widgets.GOLD or widgets.DIM
  row.c_button.text = item.title
  row.c_click.action = function() GF.trig_event("buy", item.name) end
end

function c_shop:init()
  self.panel = self.obj.getChildByName("panel")
  self.list = self.panel.getChildByName("list").c_scrollview
  self.list:setDataFun(fill_row)
  self.list:setDisvisibleFun(function(row) row.visible = false end)
  self.list:setDataNum(GF.QuerySize("o_item"))
  self.list:initUI()
end

function c_shop:setData()
  self.panel.getChildByName("coins").text = "Coins: " .. GF.QueryName(HERO).coins
  self.list:updateUI()
end

return c_shop
