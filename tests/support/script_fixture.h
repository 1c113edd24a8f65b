#pragma once

#include <functional>
#include <vector>

#include "script/script.h"
#include "support/test_host.h"

namespace gf::testing {

// A native module for test scripts. Defining one in a *_fixture.cpp file is enough:
//   const ScriptFixture kPointer("pointer", [](script::State state, TestHost& host) { ... });
struct ScriptFixture {
  using Open = std::function<script::Table(script::State, TestHost&)>;

  ScriptFixture(const char* module_name, Open open_module)
      : name(module_name), open(std::move(open_module)) {
    all().push_back(this);
  }

  static std::vector<const ScriptFixture*>& all() {
    static std::vector<const ScriptFixture*> fixtures;
    return fixtures;
  }

  const char* name;
  Open open;
};

}  // namespace gf::testing
