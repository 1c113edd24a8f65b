/*
 * Puts the launcher's progress and animations on the screen. A call of update_process_ui reaches
 * pass_progress_on, which finds the loading screen's c_loader component and hands the values to
 * its setData, show_progress. Each component's init has to run before its setData, because it
 * stores the child nodes that setData writes to.
 */
#include "launcher/screens.h"

#include "core/framework.h"
#include "engine/resource_id.h"
#include "launcher/progress_text.h"

namespace gf::launcher {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

constexpr const char* kLoadingScreen = "v_loader";
constexpr std::uint32_t kEffectFrameLists = 0x33010000;

script::Library component_class(State state, const char* name) {
  return {state.require("gf")["com"]().as<Table>(), name};
}

Value child(Value node, const char* name) {
  return node["getChildByName"](name);
}

void pass_progress_on(State state, script::Values progress) {
  const Value screen = framework(state)["getUI"](kLoadingScreen);
  // Progress that comes while the screen or its component does not exist is dropped without an
  // error.
  if (!screen) return;
  if (const Value loader = screen["c_loader"]) loader["setData"](loader, progress);
}

void find_loading_nodes(State state, Table self) {
  const Value screen = self["obj"];
  for (const char* name : {"背景", "当前进度", "进度说明"}) self.set(name, child(screen, name));
  const Value chooser = child(screen, "项目选择");
  self.set("项目选择界面", chooser);
  self.set("项目按钮", state.list(child(child(chooser, "项目按钮"), "项目")));
  chooser.set("visible", false);
}

// The argument check refuses a percent that is no whole number, rather than show it.
void show_progress(State state, Table self, std::optional<script::Integer> percent, Value size,
                   Value tips, Value check_percent) {
  const Value status = self["进度说明"];
  const Value kilobytes = state.to_number(size);
  // A status message comes with tips but no percent or size, and changes the text alone. Without
  // tips too, the screen stays as it was.
  if (!percent || !kilobytes) {
    if (tips) status.set("text", tips.text());
    return;
  }

  // A check percent above 0 takes the place of the download: percent 80 with check 30 shows "30 %"
  // and the checking text, while check 0 or nil shows "80 %" and the amount downloaded.
  const bool checking = check_percent.value_or(0.0) > 0;
  const Value number = self["当前进度"];
  number.set("visible", true);
  number.set("text",
             checking ? fmt::format("{} %", check_percent.text()) : fmt::format("{} %", *percent));
  status.set("text", checking ? "正在校验本地文件" : downloaded_text(kilobytes.as<double>()));
}

void show_animation(State state, Table self, Value row) {
  state.print("序列帧动画", row);
  const Value node = self["序列帧动画"];
  const engine::ResourceId record{row["name"].as<std::uint32_t>()};
  // File number 5 gives the image 0x33010005.
  node.set("img", kEffectFrameLists | record.file_number());

  const Value images = row["图像"];
  // Without a first image there is nothing to measure, and the node keeps its size.
  if (!images || !images[1]) return;
  // Width and height come back as two results, so all of them are asked for; one that is missing
  // counts as 0.
  const script::Values size = framework(state)["imageSize"].call_for_all(images[1]);
  node.set("width", size[0].value_or(0.0));
  node.set("height", size[1].value_or(0.0));
}

}  // namespace

void open_presentation(State state) {
  const script::Library notify(state.require("gf")["notify"].as<Table>(), "n_common");
  notify.define("loader_init", [](State in) { framework(in)["addUI"](kLoadingScreen); });
  notify.define("update_process_ui", pass_progress_on);
}

Table open_loading_screen(State state) {
  const script::Library loader = component_class(state, "c_loader");
  loader.define("init", find_loading_nodes);
  loader.define("setData", show_progress);
  return loader.table();
}

Table open_animation_screen(State state) {
  const script::Library animation = component_class(state, "c_animation");
  animation.define("init",
                   [](Table self) { self.set("序列帧动画", child(self["obj"], "序列帧动画")); });
  animation.define("setData", show_animation);
  return animation.table();
}

}  // namespace gf::launcher
