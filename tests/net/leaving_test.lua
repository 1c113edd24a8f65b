local t = require "testing"
local settings = {}
t.module("settings", settings)
local GF = require "gf"

local function install(name)
  local folder = GF.WritePath(name)
  GF.MakeDir(folder)
  GF.MakeDir(folder .. "/script")
  for _, script in ipairs { "gameinit", "gamestart" } do GF.WriteFile(folder .. "/script/" .. script .. ".lua", "") end
  return folder
end

t.case("net_close names the game by the rule of the build", function()
  local arguments
  function GF.Restart(...) arguments = { ... } end
  GF.net_close("ignored", "ignored")
  t.equal(arguments, { "project/vqmt" })

  settings.os, settings.game_name = 2, "my.game"
  function GF.WritePath() return [[C:\my.game\myXgame\my.game\]] end
  GF.net_close()
  t.equal(arguments, { "my.game", "C:/loader/myXgame/loader/my.game" })
end)

t.case("leaving lands in the installed game, or else in the one that runs", function()
  -- The second name is part of the write path, which the device's rule then rewrites.
  for _, name in ipairs { "vqmt", GF.WritePath(""):match "([^/]+)/$" } do
    settings.game_name = name
    local function destinations()
      local found = {}
      for os = 1, 2 do
        settings.os = os
        GF.net_close()
        found[os] = t.pending_restart()
      end
      return found
    end
    for _, folder in ipairs(destinations()) do t.contains(folder, "tests/net/project") end
    local installed = install(name)
    t.equal(destinations(), { installed, installed })
  end
end)

t.case("coon_timeout_close stops saving and restores the speed, which may wait, before it leaves", function()
  local steps = {}
  function GF.SetCanSave(allowed) steps[1] = allowed end
  GF.api["系统_退出战斗速度还原"] = function() steps[2] = coroutine.yield() end
  local leave = coroutine.wrap(GF.coon_timeout_close)
  leave()
  t.equal(t.pending_restart(), nil)
  leave "restored"
  assert(t.pending_restart())
  t.equal(steps, { false, "restored" })
  t.expect_printed "reconnect time out, back to login opration"
end)
