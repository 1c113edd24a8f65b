/*
 * Expands markers from left to right, one call for each. As a call may wait, the finished text and
 * the remainder travel as arguments of a named step instead of staying in a loop.
 */
#include "core/scheduler/text_markers.h"

namespace gf::core {
namespace {

using script::Results;
using script::State;
using script::Value;

Results expand_rest(State state, std::string done, std::string_view rest, Value gf) {
  if (!has_markers(rest)) return state.results(done.append(rest));
  const std::size_t opening = rest.find('@');
  const std::size_t closing = rest.find('#');
  const auto name = opening < closing ? rest.substr(opening + 1, closing - opening - 1) : "";
  // For "a@x#b" the finished text becomes "a", the operation is "x" and "b" is left for the next
  // round.
  done.append(rest.substr(0, opening));
  return state.then("scheduler.insert_marker_result", done, rest.substr(closing + 1), gf)
      .call(gf["call"], name);
}

Results insert_marker_result(State state, std::string done, std::string_view rest, Value gf,
                             Value result) {
  // The result joins the finished text and is not searched again, so markers inside it stay as
  // they are.
  return expand_rest(state, done.append(result.text()), rest, gf);
}

}  // namespace

bool has_markers(std::string_view text) {
  return text.find('@') != std::string_view::npos && text.find('#') != std::string_view::npos;
}

Results expand_markers(State state, std::string_view text, Value gf) {
  return expand_rest(state, "", text, gf);
}

void define_marker_steps(const script::Library& steps) {
  steps.define("insert_marker_result", insert_marker_result);
}

}  // namespace gf::core
