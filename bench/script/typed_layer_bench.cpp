/*
 * Compares Lua work done through the typed C++ layer with barer ways of doing it: resuming on a VM
 * compiled as C, and reading four fields with the C API. Both readers return the same sum, 1 + 2 +
 * 3 + 4 = 10, and must leave no slots behind, since `reading` calls them over and over on one
 * record.
 */
#include "harness/targets.h"
#include "script/lua_as_c.h"
#include "script/script.h"
#include "script/vm.h"

namespace gf::bench {
namespace {

// Times a native function's worth of reads from a record: a few fields, then the slots given back.
template <typename ReadFields>
Measurement reading(ReadFields read_fields) {
  return [=](benchmark::State& timer) {
    script::Vm().run([&](script::State state) {
      const auto record = state.load("return { name = 1, root = 2, id = 3, prior = 4 }", "")();
      for (auto _ : timer) benchmark::DoNotOptimize(read_fields(record));
    });
  };
}

script::Integer read_typed(script::Value record) {
  using script::Integer;
  // Gives back the slots of all four reads on return, where read_bare pops after each one.
  const script::Scope scope(record.state());
  return record["name"].as<Integer>() + record["root"].as<Integer>() + record["id"].as<Integer>() +
         record["prior"].as<Integer>();
}

script::Integer read_bare(script::Value record) {
  const auto read = [&](const char* key) {
    // Pushes the field, which must be popped again; the integer is copied out first, so it stays
    // valid after the pop.
    lua_getfield(record.thread(), record.slot(), key);
    const lua_Integer field = lua_tointeger(record.thread(), -1);
    lua_pop(record.thread(), 1);
    return field;
  };
  return read("name") + read("root") + read("id") + read("prior");
}

const Ratio kResume("script: resume and yield / the VM compiled as C",
                    script_measurement("script/resume.lua", "resume_and_yield"),
                    resume_and_yield_as_c, 1.5);
const Ratio kFieldRead("script: field reads through the typed layer / the bare C API",
                       reading(read_typed), reading(read_bare), 1.2);

}  // namespace
}  // namespace gf::bench
