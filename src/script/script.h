// The typed layer over the scripting VM: the one header that the layers above include.
//
// A Value (Table, Function, Coroutine) is a handle to a slot on the VM's stack. Reading a field or
// calling a function puts the result in a new slot; nothing is allocated, and the collector sees
// every value that C++ is looking at. Slots are given back
//   - when the native function returns,
//   - at each step of a loop over pairs() or elements(),
//   - at the end of a Scope, which every other loop over script data opens in its body.
// A handle must not outlive its slot, which is why handles cannot be assigned or kept in members.
// To carry a value out of a loop, return it or put it in a Variable; to keep it between calls, put
// it in a table, under a RegistryKey or in a Ref.
//
// Everything here may raise a script error, which unwinds like an exception: never catch (...).
// Calls made with Value::operator() cannot wait. A native function that calls code which may wait
// returns State::tail_call or State::then instead.
#pragma once

#include "script/error.h"
#include "script/iteration.h"
#include "script/native.h"
#include "script/state.h"
#include "script/transfer.h"
#include "script/value.h"
