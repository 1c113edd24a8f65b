#pragma once

#include "script/script.h"

namespace gf::profile {

// Keeps values from being collected. A tool that knows functions by address pins them, so that no
// later function is taken for one of them.
class Pins {
 public:
  explicit Pins(script::State state) : list_(state.table()) {}

  script::Integer add(script::Value value) {
    list(value.state()).raw_set(++size_, value);
    return size_;
  }
  script::Value get(script::State state, script::Integer pin) const { return list(state).raw(pin); }

 private:
  script::Table list(script::State state) const { return list_.get(state).as<script::Table>(); }

  script::Ref list_;
  script::Integer size_ = 0;
};

}  // namespace gf::profile
