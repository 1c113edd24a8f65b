// What a save of the new layout tells the server about the main character. The game supplies the
// figures through operations, and the records' codes through the global VemoOSSLogType.
#include "core/framework.h"
#include "save/bindings.h"
#include "script/json.h"

namespace gf::save {
namespace {

using script::encode_json;
using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr Integer kFirstRole = 0x10010001;

// The fallback stands in only for a missing value; one that is present goes through the script's
// number conversion.
Integer whole(Value number, Integer fallback) {
  return number ? number.state().to_number(number).as<Integer>() : fallback;
}

// Lives for one report: the main character is looked up once, and each send method builds its own
// record from game data. It needs a misc record that names the character, which send_records
// checks first.
class Report {
 public:
  Report(Table gf, Value misc)
      : state_(gf.state()), gf_(gf), misc_(misc), hero_(gf["QueryName"](misc["主角"])) {}

  void send_all() const {
    // Worked out once, as two records begin with it.
    const std::string standing = level_and_school();
    send_attributes(standing);
    send_martial_arts(standing);
    send_if_table("VemoOSS_Maze_IntoCount", gathered("地图进入次数统计"));
    send_companions();
    send_reforge_counters();
    send_if_table("VemoOSS_PlayerAct_NPC", gf_["call"]("OSS_角色交互_所有信息"));
    send_guide_steps();
  }

 private:
  // The code is a key into VemoOSSLogType; the server is sent the value found there, not the key.
  void send(const char* code, std::string_view text) const {
    const Table globals = state_.globals();
    gf_["notify_server_event"](globals["NOTIFY_GAMER"]["RECORD_OSS_DATA"],
                               globals["VemoOSSLogType"][code], text);
  }

  void send_if_table(const char* code, Value data) const {
    if (core::counts_as_table(data)) send(code, encode_json(data));
  }

  Value gathered(const char* key) const {
    // A missing cacheData is handed back as it is, so it is never indexed, and send_if_table then
    // has nothing to send.
    const Value all = gf_["cacheData"];
    return all ? all[key] : all;
  }

  std::string level_and_school() const {
    const Value role = gf_["QueryName"](kFirstRole);
    const Value school = role["门派"];
    // Level 12 and school root 3 give "12,3"; with both missing the result is "1,0".
    return fmt::format("{},{}", whole(role["等级"], 1), school ? whole(school["root"], 0) : 0);
  }

  void send_attributes(std::string_view standing) const {
    const Table attributes = state_.table();
    if (const Value names = gf_["GetEnumValue"]("estrclass_roleattribute")) {
      for (const Value name : names.elements()) {
        attributes.set(name, gf_["call"]("角色_获取角色属性", hero_, name));
      }
    }
    // The two maxima are added under names of their own, and are sent even when the list of
    // attribute names is missing.
    attributes.set("生命上限", gf_["call"]("角色_获取角色属性最大值", hero_, "生命"));
    attributes.set("真气上限", gf_["call"]("角色_获取角色属性最大值", hero_, "真气"));
    const Integer floor = whole(gf_["GetGlobalValue"]("千层塔到达最大层数"), 0);
    // The standing fills two fields, so "12,3" and floor 40 give "12,3,40," followed by the JSON.
    send("VemoOSS_PlayerAttr_Leave",
         fmt::format("{},{},{}", standing, floor, encode_json(attributes)));
  }

  void send_martial_arts(std::string_view standing) const {
    const Table levels = state_.table();
    if (const Value arts = gf_["call"]("角色_获取武学列表", hero_)) {
      for (const Value art : arts.elements()) {
        // Keyed by text, so that a numeric root is not taken for a position in a list.
        levels.set(art["root"].text(), gf_["call"]("角色_武学等级", hero_, art));
      }
    }
    send("VemoOSS_PlayerWuXue_Leave", fmt::format("{},{}", standing, encode_json(levels)));
  }

  void send_companions() const {
    // The operation answers with two values, the levels and then a count. A missing or zero count
    // sends nothing; a positive count without levels sends an empty object.
    const script::Values answer = gf_["call"].call_for_all("叠加等级_获取平台各队友叠加等级");
    const Value levels = answer[0];
    const Value count = answer[1];
    if (count && count.as<double>() > 0) {
      send("VemoOSS_PlayerTeam", levels ? encode_json(levels) : "{}");
    }
  }

  void send_reforge_counters() const {
    const Value today = misc_["当日统计数据"];
    if (!core::counts_as_table(today)) return;
    const std::string counters =
        fmt::format("{},{},{},{}", whole(today["铜币重铸"], 0), whole(today["精铁重铸"], 0),
                    whole(today["完美重铸"], 0), whole(today["蓝字次数"], 0));
    // Missing counters were written as 0, so a day without any of the four is not reported, while
    // three of the first alone give "3,0,0,0".
    if (counters != "0,0,0,0") send("VemoOSS_PlayerAct_EquReMake", counters);
  }

  void send_guide_steps() const {
    const Value steps = gathered("oss_newbie_record");
    if (!core::counts_as_table(steps)) return;
    const Table texts = state_.table();
    for (const Value step : steps.elements()) {
      // Each step becomes one text: task 5, stage 2, node 1 and story 0 give "5_2_1_0".
      texts.append(fmt::format("{}_{}_{}_{}", step["task_id"].text(), step["stage_id"].text(),
                               step["node_index"].text(), step["story_rec"].text()));
    }
    send("VemoOSS_PlayerNewBie", encode_json(texts));
  }

  State state_;
  Table gf_;
  Value misc_;
  Value hero_;
};

void send_records(State state) {
  const Table gf = core::framework(state);
  const Value misc = gf["MISC"];
  // Without a main character there is nobody to report on, and the constructor of Report would
  // have nothing to look up.
  if (!misc || !misc["主角"]) return;
  state.print("SaveOSSRecord");
  Report(gf, misc).send_all();
}

}  // namespace

void define_analytics(const script::Library& gf) {
  gf.define("SaveLeaveOSSRecord", send_records);
}

}  // namespace gf::save
