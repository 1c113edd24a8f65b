/*
 * Runs code text in an environment table built for one host level. The method eval gets the table
 * from env, which layers the whitelist, the console functions, the upvalues and the locals, and
 * keeps the result in the cache of the Environ. Later code for the same cached level therefore
 * sees the globals that earlier code assigned. Console calls go to the sink with the stack list
 * taken when the environment was built, not when the call is made.
 */
#include "debugger/sandbox.h"

#include <fmt/format.h>

#include <map>

#include "debugger/tabson.h"

namespace gf::debugger {
namespace {

using script::Table;
using script::Value;

// There is no print here, as injects supplies one that goes to the front end; load, dofile and
// require are left out as well.
constexpr const char* kBasics[] = {"_VERSION", "assert", "error",  "getmetatable", "ipairs",
                                   "next",     "pairs",  "pcall",  "rawequal",     "rawget",
                                   "rawlen",   "rawset", "select", "setmetatable", "tonumber",
                                   "tostring", "type",   "xpcall"};
constexpr const char* kLibraries[] = {"math", "string", "table", "utf8"};
constexpr const char* kOsFunctions[] = {"clock", "date", "difftime", "time"};

const std::map<std::string, std::string, std::less<>> kConsoleAliases = {
    {"warn", "warning"},
    {"group", "startGroup"},
    {"group_collapsed", "startGroupCollapsed"},
    {"group_end", "endGroup"}};

// The os table is built anew from the listed functions, since the library's own table also holds
// functions such as execute and remove.
Table mirage(script::State debug) {
  const Table globals = debug.globals();
  const Table whitelist = debug.table();
  for (const char* name : kBasics) whitelist.raw_set(name, globals.raw(name));
  for (const char* name : kLibraries) whitelist.raw_set(name, globals.raw(name));
  const Table os = debug.table();
  for (const char* name : kOsFunctions) os.raw_set(name, globals.raw("os").as<Table>().raw(name));
  whitelist.raw_set("os", os);
  return whitelist;
}

// A key that the target already has is overwritten, so the order of the copies in env decides
// which value wins.
void copy_into(Table target, Table source) {
  for (auto [key, value] : source.pairs()) target.raw_set(key, value);
}

std::string level_key(int level) {
  return fmt::format("env {}", level);
}

}  // namespace

Sandbox::Sandbox(Environ& here, ConsoleSink console, std::string print_type, int stack_offset)
    : environ_(here),
      console_(std::move(console)),
      print_type_(std::move(print_type)),
      stack_offset_(stack_offset) {}

Table Sandbox::injects(script::State debug) {
  Datum stacks = environ_.stacks();
  // Clamped so that the erase stays within the list: an offset of 3 with 2 records leaves none.
  const auto offset = std::min<std::size_t>(static_cast<std::size_t>(stack_offset_), stacks.size());
  stacks.erase(stacks.begin(), stacks.begin() + static_cast<std::ptrdiff_t>(offset));

  // Each argument up to the first nil.
  auto send = [console = console_, stacks](const std::string& type, script::Values args) {
    Datum values = Datum::array();
    for (const Value argument : args) {
      if (argument.is_nil()) break;
      // Described at the time of the call, so a later change to a table does not alter what was
      // printed.
      values.push_back(dump_marked(argument));
    }
    console(type, std::move(values), stacks);
  };
  const Table table = debug.table();
  table.raw_set("print", debug.function("print", [send, type = print_type_](script::Values args) {
    send(type, args);
  }));
  const Table console = debug.table();
  const Table behaviour = debug.table();
  // No console function is stored; each lookup makes one for the name asked for. "console.warn"
  // sends the type "warning", and a name without an alias is itself the type.
  behaviour.raw_set(
      "__index", debug.function("console", [send](script::State state, Value, std::string name) {
        const auto alias = kConsoleAliases.find(name);
        const std::string type = alias != kConsoleAliases.end() ? alias->second : name;
        return state.function(type, [send, type](script::Values args) { send(type, args); });
      }));
  console.set_metatable(behaviour);
  table.raw_set("console", console);
  return table;
}

Table Sandbox::env(script::State debug, int level) {
  const Table cache = environ_.cache(debug);
  // Without this, each evaluation would start from fresh copies and lose what the previous one
  // assigned.
  if (const Value known = cache.raw(level_key(level)); known.is_table()) {
    return known.as<Table>();
  }
  const Table locals = environ_.locals_dict(debug, level);
  const Table upvalues = environ_.upvalues_dict(debug, level);
  const Table injected = injects(debug);
  const Table made = debug.table();
  // From the weakest to the strongest: a host local hides an upvalue of the same name, and either
  // hides an injected or whitelisted one.
  copy_into(made, mirage(debug));
  copy_into(made, injected);
  copy_into(made, upvalues);
  copy_into(made, locals);
  // Set last, so that the injected functions can be reached even when a host variable is called
  // "print" or "console".
  made.raw_set("_QUON", injected);
  cache.raw_set(level_key(level), made);
  return made;
}

Sandbox::Outcome Sandbox::eval(script::State debug, std::string_view code, int level) {
  // Constant conditions are answered without building an environment. Only the exact text counts;
  // " true" is compiled like other code.
  if (code == "true" || code == "false") return {true, debug.value(code == "true")};
  const Table environment = env(debug, level);
  const Table globals = debug.globals();
  const Value load = globals.raw("load");
  const Value pcall = globals.raw("pcall");
  // pcall gives its status first and then the first result or the error, which is just the shape
  // of an Outcome.
  const auto run = [&](Value chunk) -> Outcome {
    const script::Values ran = pcall.call_for_all(chunk);
    return {ran[0].is_true(), ran[1]};
  };
  // For "x = 1" the text "return x = 1" does not compile, and the code is then tried as a
  // statement. The mode "t" admits source text only, no binary chunks.
  if (const Value expression = load(fmt::format("return {}", code), "=eval", "t", environment);
      expression.is_function()) {
    return run(expression);
  }
  // Neither form compiles: the statement's complaint is about what was written.
  const script::Values statement = load.call_for_all(code, "=eval", "t", environment);
  if (!statement[0].is_function()) return {false, statement[1]};
  return run(statement[0]);
}

}  // namespace gf::debugger
