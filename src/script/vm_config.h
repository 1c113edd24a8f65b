// Included ahead of every source file of the VM, which is compiled as C++.
//
// The VM leaves a function early for two reasons. An error is thrown, so that it runs the
// destructors of the native frames that it passes. A yield is a long jump, because programs yield
// all the time and a throw costs twenty times as much. The price is one rule: no C++ object may be
// alive in a frame that is yielded across. native.cpp keeps that rule for every native function.
#pragma once

#include <setjmp.h>

#include "unwinding.h"  // the VM is compiled without our include path

#define luai_jmpbuf jmp_buf

#define LUAI_THROW(L, c) \
  ((c)->status == LUA_YIELD ? _longjmp((c)->b, 1) : throw ::gf::script::Unwinding{})

#define LUAI_TRY(L, c, body)                 \
  try {                                      \
    if (_setjmp((c)->b) == 0) {              \
      body                                   \
    }                                        \
  } catch (const ::gf::script::Unwinding&) { \
  }
