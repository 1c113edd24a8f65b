// Included ahead of the VM's interpreter loop (lvm.c), and of nothing else.
//
// While instructions are being counted, the loop calls a function for each one, which nearly always
// just lowers the count. Doing that much in line is what makes the sampling profiler cheap enough
// to leave a game's timing as it is. The same events are raised at the same instructions.
#pragma once

#define LUA_CORE
// clang-format off
#include <lprefix.h>
#include <ldebug.h>
// clang-format on

#define luaG_traceexec(L)                                                             \
  ((L)->hookcount > 1 && ((L)->hookmask & LUA_MASKLINE) == 0 ? (void)--(L)->hookcount \
                                                             : luaG_traceexec(L))
