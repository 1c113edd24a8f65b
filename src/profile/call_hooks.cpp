#include "profile/call_hooks.h"

#include "core/framework.h"
#include "engine/engine.h"
#include "profile/call_rows.h"
#include "script/stack_frame.h"

namespace gf::profile {
namespace {

using script::HookEvent;
using script::Table;

// A native operation that GF.call runs is called through its local "f", as every other is, and
// has no source to find its name in: its name is its key in the registry.
script::Value operation_name(const HookEvent& event, const char* call_site_name) {
  const script::State state = event.state();
  const bool may_be_operation =
      call_site_name == nullptr || std::string_view(call_site_name) == "f";
  if (!event.is_native() || !may_be_operation) return state.value(call_site_name);
  const script::Function function = event.function();
  if (const auto operations = core::framework(state)["api"].try_as<Table>()) {
    for (auto [name, operation] : operations->pairs()) {
      if (operation == function && name.is_string()) return name;
    }
  }
  return state.value(call_site_name);
}

Table funcinfo_of(const HookEvent& event) {
  const script::Definition definition = event.definition();
  const Table funcinfo = event.state().table();
  funcinfo.set("name", operation_name(event, event.call_site_name()));
  funcinfo.set("short_src", event.short_source());
  funcinfo.set("linedefined", definition.first_line);
  // Any other chunk name may be the chunk's whole text.
  if (definition.chunk_name.starts_with('@')) funcinfo.set("source", definition.chunk_name);
  return funcinfo;
}

}  // namespace

CallCounter::CallCounter(Table profiler)
    : clock_(engine::Engine::of(profiler.state()).clock()),
      pins_(profiler.state()),
      profiler_(pins_.add(profiler)),
      subscription_(profiler.state(), *this, {.calls = true, .returns = true}) {}

// In both, the row is looked up outside the time that is measured.
void CallCounter::on_call(const HookEvent& event) {
  if (event.is_tail_call()) return;
  const Table row = row_for(event);
  note_call(row, clock_.processor_seconds());
}

void CallCounter::on_return(const HookEvent& event) {
  const double now = clock_.processor_seconds();
  note_return(row_for(event), now);
}

Table CallCounter::row_for(const HookEvent& event) {
  const script::State state = event.state();
  // Native functions are told apart by themselves, since they may be named after their
  // operations: the function is pinned, so that its identity is not used again.
  const Site site{event.call_site(),
                  event.is_native() ? event.function_identity() : event.code_identity()};
  if (const auto known = rows_.find(site); known != rows_.end()) {
    return pins_.get(state, known->second).as<Table>();
  }
  pins_.add(event.function());
  if (auto caller = script::StackFrame::at(state, 1)) pins_.add(caller->function());
  const Table row = row_of(pins_.get(state, profiler_).as<Table>(), funcinfo_of(event));
  rows_.emplace(site, pins_.add(row));
  return row;
}

void CallPrinter::print_call(Table funcinfo) {
  if (!funcinfo["name"] || funcinfo["short_src"].text().find(".lua") == std::string_view::npos) {
    return;
  }
  funcinfo.state().print(title_text(title_of(funcinfo)));
}

void CallPrinter::on_call(const HookEvent& event) {
  if (!event.is_tail_call() && !event.is_native()) print_call(funcinfo_of(event));
}

}  // namespace gf::profile
