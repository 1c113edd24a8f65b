#include "core/modules.h"

#include "core/root.h"
#include "script/modules.h"

namespace gf::core {

void add_modules(script::State state) {
  script::add_module(state, "gfbase", open_base);
  script::add_module(state, "gf", open_root);
}

}  // namespace gf::core
