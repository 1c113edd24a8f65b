// Events between script projects, as JSON arrays of a name and arguments.
#include "core/framework.h"
#include "core/programs/programs.h"
#include "core/scheduler/event_record.h"
#include "script/json.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;
using script::Values;

script::Results receive_event(State state, std::string_view text) {
  const Value event = script::decode_json(state, text);
  if (!event.is_table() || text[text.find_first_of("[{")] != '[') {
    script::fail("a remote event must be a JSON array");
  }
  return state.tail_call(framework(state)["trig_event"], elements_from(event.as<Table>(), 1));
}

// Element by element, so that it is an array however many of them are nil.
void send_event(State state, Value project, Values values) {
  std::string elements;
  for (const Value value : values) {
    elements.append(elements.empty() ? "" : ",").append(script::encode_json(value));
  }
  framework(state)["RSCall"](project, "remote_event", "[" + elements + "]");
}

Table with_records_as_ids(State state, Values values) {
  const Table list = state.list(values);
  for (auto [position, value] : list.pairs()) {
    const bool has_fields = value.is_table() || value.is_userdata();
    if (has_fields && value["name"] && value["root"]) list.raw_set(position, value["name"]);
  }
  return list;
}

}  // namespace

void define_remote_events(const script::Library& gf) {
  script::Library(gf.table().state().globals(), "_G").define("remote_event", receive_event);
  gf.define("rpt_event", send_event);
  gf.define("SerializeEvent", with_records_as_ids);
}

}  // namespace gf::core
