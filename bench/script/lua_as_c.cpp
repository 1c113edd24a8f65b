#include "script/lua_as_c.h"

#include <lua.hpp>  // with C linkage, so this file must not see the typed layer
#include <memory>

#include "support/locations.h"

namespace gf::bench {

void resume_and_yield_as_c(benchmark::State& timer) {
  const std::unique_ptr<lua_State, decltype(&lua_close)> owner(luaL_newstate(), lua_close);
  lua_State* vm = owner.get();
  luaL_openlibs(vm);
  if (luaL_dofile(vm, (testing::source_dir() / "bench/script/resume.lua").c_str())) {
    throw std::runtime_error(lua_tostring(vm, -1));
  }
  lua_getfield(vm, -1, "resume_and_yield");
  lua_call(vm, 0, 1);
  while (timer.KeepRunningBatch(timer.max_iterations)) {
    lua_pushvalue(vm, -1);
    lua_pushinteger(vm, timer.max_iterations);
    lua_call(vm, 1, 0);
  }
}

}  // namespace gf::bench
