#pragma once

#include <benchmark/benchmark.h>

namespace gf::bench {

// resume.lua on the VM compiled as C.
void resume_and_yield_as_c(benchmark::State& timer);

}  // namespace gf::bench
