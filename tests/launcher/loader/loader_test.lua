-- Runs in the launcher project, with the game installed already and no git client at work.
local t = require "testing"
local GF = require "gf"

local folder = GF.WritePath("vqmt")
local git_state, commands = "busy", {}
function GF.add_cmd(...) table.insert(commands, { ... }) end
function GF.get_git_state() return git_state end
GF.MakeDir(folder .. "/8")

-- The percent, or false while it is hidden, and the status line.
local function shown()
  local screen = GF.getUI("v_loader")
  local percent = screen.getChildByName("当前进度")
  return { percent.visible and percent.text, screen.getChildByName("进度说明").text }
end

local function record_progress()
  local calls = {}
  function GF.api.update_process_ui(...) table.insert(calls, { ... }) end
  return calls
end

t.case("the first tick puts up the screen and queues the fetch", function()
  local calls = record_progress()
  t.equal(GF.getUI("v_loader"), nil)
  t.frames()
  t.equal(calls, { { [3] = "正在检查本地文件" }, { [3] = "正在检查更新" } })
  t.equal(commands, { { folder, GF.api.git_fetch_cb, "fetch", "origin", "master" } })
  t.equal(shown(), { false, "正在检查更新" })
end)

t.case("the start-up runs the new layout with the flag false, and adds the launcher's folder", function()
  t.equal({ NEW_DATA_TEST_QRB, SAVE_EVENT_LIST, SAVE_EVENT_COUNT_LIST }, { false, {}, {} })
  t.equal({ GF.GetCanSave(), GF.GetCurSaveIdx(), GF.PrepareSave }, { false, 1, nil })
  t.equal({ Config.W, Config.H, Config.HALF_W, Config.HALF_H }, { 1280, 720, 640, 360 })
  t.equal({ g_dir[0x3010000], g_dir[0x3000000], g_dir[0x8000000] }, { "framelist/effect", "framelist", "shader" })
  t.equal(GF.misc()["项目信息"][1]["项目名称"], "Tavrelle")
end)

t.case("format_percent reads the three characters before the sign", function()
  for _, row in ipairs {
    { "net  45% idx   5%", "net", 45 }, { "net  45% idx   5%", "idx", 5 },
    { "net 100%", "net", 100 }, { "net 5%", "net", 0 }, { "idx  45%", "net", 0 },
    { " 45% net", "net", 0 }, { "n%", "n", 0 }, { nil, "net", 0 }, { "net  45%", nil, 0 },
  } do
    t.equal(GF.call("format_percent", row[1], row[2]), row[3], row[1])
  end
end)

t.case("every line gives one call, with the values that its text has given so far", function()
  local calls, logged = record_progress(), {}
  function GF.Log(...) table.insert(logged, { ... }) end
  GF.api.git_fetch_cb("libgit error: net  99%\nnet  45% (1 234 kb) idx  20% chk   0%\n\n" ..
    "kept: the player's \"a (1 kb)\" is now \"a (1 kb).kept-by-update\"\nchk  50%\nkb (")
  t.equal(calls, {
    {}, { 32, "1234", nil, 0 }, { 32, "1234", nil, 0 }, { 32, "1234", nil, 0 }, { 0, "1234", nil, 50 },
    { 0, "", nil, 0 },
  })
  t.equal(logged, { { "INFO", "kept: the player's \"a (1 kb)\" is now \"a (1 kb).kept-by-update\"" } })
  t.equal(t.pending_restart(), nil)

  git_state = "idle"
  GF.api.git_fetch_cb("libgit error: offline")
  t.equal(t.pending_restart(), folder)
  t.expect_printed("--== cmd end")
end)

t.case("the loading screen words the progress", function()
  t.frames()
  for _, row in ipairs {
    { { nil, nil, "tips" }, false, "tips" },
    { { 32, "", nil, 10 }, false, "tips" },
    { { 32, "1023", "unseen" }, "32 %", "已下载 1023.0 KB" },
    { { 33, "1024" }, "33 %", "已下载  1.0 MB" },
    { { 34, "1572864", nil, 0 }, "34 %", "已下载  1.5 GB" },
    { { 35, "1", nil, 50 }, "50 %", "正在校验本地文件" },
    { { 36, "many", "tips" }, "50 %", "tips" },
    { { 37, "0.48828125" }, "37 %", "已下载  500 B" },
    { { 38.0, "0" }, "38 %", "已下载    0 B" },
  } do
    GF.call("update_process_ui", table.unpack(row[1], 1, 4))
    t.equal(shown(), { row[2], row[3] })
  end
end)

t.case("the loading screen refuses a percent that is no whole number", function()
  t.frames()
  local loader = GF.getUI("v_loader").c_loader
  for _, percent in ipairs { true, "32", 32.5, {} } do
    t.raises("bad argument #2 to 'setData'", loader.setData, loader, percent, "12")
  end
  t.equal(shown(), { false, "正在检查更新" })
end)

t.case("the small screens build, and the animation takes its first image's size", function()
  t.equal(GF.addUI("v_cheat").getChildByName("内容").readOnly, false)

  local animation = GF.addUI("v_animation").c_animation
  local frames = animation["序列帧动画"]
  frames.width = 5
  animation:setData({ name = 0x1f090002 })
  t.equal({ frames.img, frames.width }, { 0x33010002, 5 })
  animation:setData(GF.QueryName(0x1f090001))
  t.equal({ frames.img, frames.width, frames.height }, { 0x33010001, 64, 64 })
end)
