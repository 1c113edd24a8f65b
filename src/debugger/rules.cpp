/*
 * Turns the front end's props into rules and tests steps against them. A field that is absent or
 * of the wrong kind becomes an empty optional, and the match functions treat that as a failed
 * test, not as a wildcard. Blackbox and Breakpoint both compare files through is_same_source, so
 * different spellings of a path agree. Pace is the one rule that gathers state after it is made:
 * trace records the steps, and match reads what trace has recorded without changing it.
 */
#include "debugger/rules.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace gf::debugger {
namespace {

std::optional<std::string> text_field(const Datum& props, const char* key) {
  const Datum& text = field(props, key);
  if (!text.is_string()) return std::nullopt;
  return text.get<std::string>();
}

// The range is tested before the cast, because casting a double that does not fit an int is
// undefined. Fractions are cut toward zero, so 12.7 gives 12. The limit is the same on both sides,
// which leaves out the lowest int too.
std::optional<int> line_field(const Datum& props, const char* key) {
  const Datum& number = field(props, key);
  if (!number.is_number()) return std::nullopt;
  const double line = number.get<double>();
  if (!std::isfinite(line) || std::abs(line) > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(line);
}

// Slashes are collapsed before the prefix is looked at, so the test needs to know one form only.
// "@.\src//a.lua" becomes "@./src/a.lua", and erasing the two characters after "@" gives
// "@src/a.lua".
std::string normalized(const std::string& file) {
  std::string result;
  for (const char c : file) {
    const bool is_slash = c == '/' || c == '\\';
    if (is_slash && !result.empty() && result.back() == '/') continue;
    result += is_slash ? '/' : c;
  }
  if (result.size() >= 3 && result[0] == '@' && result[2] == '/') result.erase(1, 2);
  return result;
}

// As the script library's "%q" writes it: a newline stays, behind a backslash, and other control
// characters become decimal escapes.
std::string quoted(const std::string& text) {
  std::string result = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The character functions take the value of an unsigned char; a negative char would be out of
    // their range.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\' || c == '\n') {
      result += '\\';
      result += static_cast<char>(c);
    } else if (std::iscntrl(c) != 0) {
      // A decimal escape reads up to three digits, so a digit that follows must not join it. Byte
      // 1 before the text "2" is written "\0012"; the short form "\12" would read back as byte 12.
      const bool digit_follows =
          i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
      result += digit_follows ? fmt::format("\\{:03d}", c) : fmt::format("\\{:d}", c);
    } else {
      result += static_cast<char>(c);
    }
  }
  return result + "\"";
}

// An empty rule is never equal, even to an empty text.
template <typename T>
bool equal(const std::optional<T>& rule, const T& step) {
  return rule && *rule == step;
}

}  // namespace

bool is_same_source(const std::string& a, const std::string& b) {
  return a == b || normalized(a) == normalized(b);
}

Situation::Situation(const Datum& props) : state(text_field(props, "state")) {}

// The step plays no part: the state "always" matches each step, and any other state or none
// matches nothing.
bool Situation::match(const Step& /*step*/) const {
  return state == "always";
}

std::string Situation::to_string() const {
  return fmt::format("<Situation state={}>", state.value_or("nil"));
}

Blackbox::Blackbox(const Datum& props)
    : file(text_field(props, "file")),
      start_line(line_field(props, "start_line")),
      end_line(line_field(props, "end_line")) {}

bool Blackbox::match(const Step& step) const {
  if (!file || !start_line || !end_line || !is_same_source(*file, step.file)) return false;
  return (*start_line == 0 || *start_line <= step.line) &&
         (*end_line == 0 || *end_line >= step.line);
}

std::string Blackbox::to_string() const {
  return fmt::format("<Blackbox file={} start_line={} end_line={}>", file.value_or("nil"),
                     start_line.value_or(0), end_line.value_or(0));
}

Breakpoint::Breakpoint(const Datum& props)
    : event(text_field(props, "event")),
      file(text_field(props, "file")),
      line(line_field(props, "line")),
      func(text_field(props, "func")),
      name(text_field(props, "name")),
      cond(text_field(props, "cond")) {}

// The events must be the same text, so a "call" breakpoint does not match a "tail call". Probes
// are compared by name alone, lines and tail calls by file and line, and calls and returns by
// function as well. The condition is not evaluated here; a match says only that the place is
// right.
bool Breakpoint::match(const Step& step) const {
  if (!equal(event, step.event)) return false;
  // The name can be dereferenced because equal has already found it set.
  if (step.is_probe()) return equal(name, step.name.value_or("")) && !name->starts_with("$");
  const bool same_place = file && is_same_source(*file, step.file) && equal(line, step.line);
  if (step.event == "line" || step.event == "tail call") return same_place;
  if (step.event == "call" || step.event == "return") {
    return same_place && func && step.func == *func;
  }
  return false;
}

std::string Breakpoint::to_string() const {
  std::string parts;
  const auto add = [&](const std::string& part) {
    if (!parts.empty()) parts += ' ';
    parts += part;
  };
  if (event) add("event=" + *event);
  if (file) add("file=" + *file);
  if (line) add(fmt::format("line={}", *line));
  if (func) add("func=" + *func);
  if (name) add("name=" + *name);
  // Quoted because a condition is code and may hold spaces, quotes or newlines that would blur the
  // list of fields.
  if (cond) add("cond=" + quoted(*cond));
  return fmt::format("<Breakpoint {}>", parts);
}

Trapper::Trapper(const Datum& props) : state(text_field(props, "state")) {}

// Matches the return of a native function whose name starts with "__", such as "__add". The states
// "all" and "uncaught" are treated alike.
bool Trapper::match(const Step& step) const {
  if (state != "all" && state != "uncaught") return false;
  if (!step.is_return() || !step.native_scope || !step.func) return false;
  // Reading or writing a field of a node or a record goes through these, and is no error.
  if (*step.func == "__index" || *step.func == "__newindex") return false;
  return step.func->starts_with("__");
}

std::string Trapper::to_string() const {
  return fmt::format("<Trapper state={}>", state.value_or("nil"));
}

Pace::Pace(const Datum& props) : step_type(text_field(props, "step_type")) {}

// With an origin the step's place decides; without one the counters kept by trace do. Calls of
// native functions never match in either mode.
bool Pace::match(const Step& step) const {
  if (step.is_call() && step.native_scope) return false;
  if (step_type != "over" && step_type != "into" && step_type != "out") return false;
  if (!origin) {
    // Set while the host ran: count calls and returns from here on.
    const bool over = call_depth == 0 && !step.is_call();
    if (step_type == "over") return over;
    if (step_type == "out") return call_depth < 0 && prev_event == "return";
    // Once trace has counted a script call the depth is 1 and the flag is set, so the next step
    // that is not a native call is the first one inside that function.
    return (call_depth > 0 && prev_was_script_call) || over;
  }
  // A call itself is passed over; "into" stops at a later step within the called function.
  if (step.place.coroutine != origin->coroutine || step.is_call()) return false;
  const std::ptrdiff_t height = step.place.height;
  // With an origin at height 5, a step at height 4 stops all three types, one at 5 stops "over"
  // and "into", and one at 6 stops only "into", and only outside native code.
  const bool below = height < origin->height;
  const bool over = below || (height == origin->height && !origin_replaced);
  if (step_type == "over") return over;
  if (step_type == "out") return below;
  // Also into a function that a tail call put in the place of the one that paused.
  const bool inside = height > origin->height || (height == origin->height && origin_replaced);
  return over || (inside && !step.in_native);
}

// Updates what the next match reads. A tail call at the origin's height means that the paused
// function has given up its place, so from then on that height belongs to another function and
// "over" must wait for a lower one. The mark is not taken back; a new Pace starts without it.
void Pace::trace(const Step& step) {
  if (step.is_call()) ++call_depth;
  if (step.is_return()) --call_depth;
  if (origin && step.event == "tail call" && step.place.coroutine == origin->coroutine &&
      step.place.height == origin->height) {
    origin_replaced = true;
  }
  prev_event = step.event;
  prev_was_script_call = step.is_call() && !step.native_scope;
}

std::string Pace::to_string() const {
  return fmt::format("<Pace step_type={} call_depth={} prev_step.event={}>",
                     step_type.value_or("nil"), call_depth, prev_event.value_or("nil"));
}

}  // namespace gf::debugger
