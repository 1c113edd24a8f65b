/*
 * Makes the default platform information and converts it to and from bytes. The slot layout uses a
 * persist image, in which a few live objects stand as keys. The store layout uses zipped JSON,
 * whose object keys can only be text, so keys are converted on the way out and back on the way in.
 */
#include "core/framework.h"
#include "persist/persist.h"
#include "save/files.h"
#include "save/permanents.h"
#include "save/player/platform_info.h"
#include "script/json.h"

namespace gf::save {
namespace {

using script::State;
using script::Table;
using script::Value;

// Each key gets an empty table of its own. The entry has to exist from the start: GetGlobalValue
// reports a missing key as an error, and in the slot layout SetGlobalValue ignores one.
constexpr const char* kCollections[] = {
    "成就完成",         "图鉴完成",       "第一次引导",      "引导完成",     "已搜集门派",
    "已搜集武学",       "已搜集天赋",     "已搜集物品",      "已搜集角色",   "已搜集立绘",
    "已搜集模型",       "已搜集角色品质", "武学ugc解锁素材", "周目信息",     "武学上限",
    "帐号第一次执行",   "已上传自创武学", "门派完成",        "队员完成",     "配方完成",
    "传家宝完成",       "已解锁剧本",     "已通关剧本",      "难度系数",     "解锁剧本难度",
    "平台仓库物品",     "存档信息",       "门派阶段",        "叠加等级信息", "创角解锁",
    "心愿任务完成信息", "孩子列表",       "生产熟练度",
};
// The three limits begin at 30, 5 and 5, the other numbers at 0.
constexpr std::pair<const char*, int> kNumbers[] = {
    {"武学ugc上次秘籍生成时间", 0},
    {"金元宝", 0},
    {"帐号武学等级上限", 30},
    {"自创武学数上限", 5},
    {"自创武学最大个数", 5},
    {"天宫锤", 0},
    {"完美粉", 0},
    {"精铁", 0},
};
constexpr const char* kNewLayoutCollections[] = {"奇经八脉数据", "千层塔层到达记录",
                                                 "物品产出限制"};

// A deep copy with every key converted.
Table with_keys(Table table, Value (*convert)(Value key)) {
  // Works on a copy because encoding is given the live table, whose keys must stay as they are.
  // Nested tables are converted too. If two keys convert to the same one, such as 1 and "1" as
  // text, only one entry remains.
  const script::Nesting nesting(table.state(), "the platform information");
  const Table copy = table.state().table();
  for (auto [key, value] : table.pairs()) {
    copy.raw_set(convert(key), value.is_table() ? with_keys(value.as<Table>(), convert) : value);
  }
  return copy;
}

Value as_text(Value key) {
  return key.state().value(key.text());
}

// "12" becomes the number 12 and "abc" stays text. A key that was the text "12" before encoding
// therefore also comes back as a number.
Value as_number_if_possible(Value key) {
  const Value number = key.state().to_number(key);
  return number ? number : key;
}

}  // namespace

Table default_platform_info(State state, Layout layout) {
  const Table info = state.table();
  const script::Scope scope(state);
  for (const char* key : kCollections) info.set(key, state.table());
  for (const auto& [key, number] : kNumbers) info.set(key, number);
  if (layout == Layout::Store) {
    info.set("千层塔到达最大层数", 0);
    for (const char* key : kNewLayoutCollections) info.set(key, state.table());
  }
  return info;
}

Value encode_platform_info(Table info, Layout layout) {
  const State state = info.state();
  if (layout == Layout::Store) {
    return core::framework(state)["zip"](script::encode_json(with_keys(info, as_text)));
  }
  // The writer looks up keys by object and the reader objects by key, so this takes the inverted
  // table and decoding takes the plain one.
  return state.value(persist::write_image(info, keys_by_object(platform_permanents(state)),
                                          persist::Content::Data));
}

Table decode_platform_info(Value bytes, Layout layout) {
  const State state = bytes.state();
  if (layout == Layout::Store) {
    return with_keys(script::decode_json(state, unzipped(bytes)).as<Table>(),
                     as_number_if_possible);
  }
  return persist::read_image(bytes.as<std::string_view>(), platform_permanents(state),
                             persist::Content::Data)
      .as<Table>();
}

}  // namespace gf::save
