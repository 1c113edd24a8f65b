/*
 * Compares compiled Lua functions, and finds out whether a register of a suspended frame still
 * matters. `same_code` and `same_inner_function` call each other down the tree of nested
 * functions. `is_register_in_use` first settles the cases that the kind of instruction or the
 * locals' names decide, then follows the paths that lead on from the instruction: a path ends
 * where the register is overwritten, and one that reads it before that makes the answer yes.
 */
#include "persist/bytecode.h"

#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "persist/internals.h"

namespace gf::persist {
namespace {

template <typename T>
std::span<const T> items(const T* first, int count) {
  return {first, static_cast<std::size_t>(count)};
}

bool same_constant(const TValue& a, const TValue& b) {
  if (rttype(&a) != rttype(&b)) return false;
  if (ttisstring(&a)) return text_of(tsvalue(&a)) == text_of(tsvalue(&b));
  if (ttisboolean(&a)) return bvalue(&a) == bvalue(&b);
  if (ttisinteger(&a)) return ivalue(&a) == ivalue(&b);
  return ttisnil(&a) ||
         std::bit_cast<lua_Integer>(fltvalue(&a)) == std::bit_cast<lua_Integer>(fltvalue(&b));
}

bool same_name(const Upvaldesc& a, const Upvaldesc& b) {
  return text_of(a.name) == text_of(b.name);
}

// Where a function finds its upvalues is part of the code around it, not of its own.
bool same_inner_function(const Proto* a, const Proto* b) {
  const auto same_origin = [](const Upvaldesc& x, const Upvaldesc& y) {
    return x.instack == y.instack && x.idx == y.idx;
  };
  return same_code(*a, *b) && std::ranges::equal(items(a->upvalues, a->sizeupvalues),
                                                 items(b->upvalues, b->sizeupvalues), same_origin);
}

// An operand of the VM that counts registers from `first`; 0 stands for all up to the top.
bool is_in_run(int number, int first, int operand, int excess) {
  // With `first` 2 and operand 3, a call reads registers 2 to 4, a return (excess 1) 2 and 3, and
  // a SETLIST (excess -1) 2 to 5.
  return number >= first && (operand == 0 || number < first + operand - excess);
}

bool captures(const Proto& inner, int number) {
  return std::ranges::any_of(items(inner.upvalues, inner.sizeupvalues),
                             [&](const Upvaldesc& up) { return up.instack && up.idx == number; });
}

bool reads(const Proto& function, Instruction instruction, int number) {
  const OpCode op = GET_OPCODE(instruction);
  const int a = GETARG_A(instruction);
  const int b = GETARG_B(instruction);
  const int c = GETARG_C(instruction);
  const auto names_it = [&](OpArgMask mode, int operand) {
    return (mode == OpArgR || mode == OpArgK) && operand == number;  // constants lie beyond
  };
  if (getOpMode(op) == iABC && (names_it(getBMode(op), b) || names_it(getCMode(op), c)))
    return true;

  switch (op) {
    case OP_SETUPVAL:
    case OP_SETTABLE:
    case OP_TEST:
      return number == a;
    case OP_CONCAT:
      return number >= b && number <= c;
    case OP_CALL:
    case OP_TAILCALL:
      return is_in_run(number, a, b, 0);
    case OP_RETURN:
      return is_in_run(number, a, b, 1);
    case OP_SETLIST:
      return is_in_run(number, a, b, -1);
    case OP_FORPREP:
    case OP_FORLOOP:
    case OP_TFORCALL:
      return number >= a && number <= a + 2;
    case OP_TFORLOOP:
      return number == a + 1;
    case OP_CLOSURE:
      // A closure may capture the register that it is itself put into, as a recursive local
      // function does; the old value there is not read.
      return number != a && captures(*function.p[GETARG_Bx(instruction)], number);
    default:
      return false;
  }
}

// Whether the register's value is gone after the instruction, whichever way that goes on.
bool overwrites(Instruction instruction, int number) {
  const OpCode op = GET_OPCODE(instruction);
  const int a = GETARG_A(instruction);
  switch (op) {
    case OP_LOADNIL:
      return number >= a && number <= a + GETARG_B(instruction);
    case OP_SELF:
      return number == a || number == a + 1;
    case OP_CALL:
    case OP_TAILCALL:
      // The results replace the function and its arguments, and nothing above them outlives the
      // call.
      return number >= a;
    case OP_TFORCALL:
    case OP_FORLOOP:
      return number >= a + 3;
    case OP_VARARG:
      return is_in_run(number, a, GETARG_B(instruction), 1);
    case OP_TESTSET:
    case OP_TFORLOOP:
      // These write on only one of their two ways, so the old value can survive; `add_successors`
      // deals with that for TESTSET.
      return false;
    default:
      return testAMode(op) && number == a;
  }
}

// Adds the instructions that can follow the one at `position` with the register as it was.
void add_successors(const Proto& function, int position, int number, std::vector<int>& positions) {
  const Instruction instruction = function.code[position];
  const OpCode op = GET_OPCODE(instruction);
  const bool always_skips = op == OP_LOADBOOL && GETARG_C(instruction) != 0;
  const bool sets_unless_skipping = op == OP_TESTSET && GETARG_A(instruction) == number;

  // Jumps count from the next instruction: one at 10 with an offset of -4 lands on 7. A FORLOOP
  // there also adds 11, its way out of the loop.
  if (getOpMode(op) == iAsBx) positions.push_back(position + 1 + GETARG_sBx(instruction));
  if (testTMode(op) || always_skips) positions.push_back(position + 2);
  if (op != OP_JMP && op != OP_FORPREP && op != OP_RETURN && !always_skips &&
      !sets_unless_skipping) {
    positions.push_back(position + 1);
  }
}

bool is_read_later(const Proto& function, int position, int number) {
  std::vector<bool> visited(static_cast<std::size_t>(function.sizecode));
  std::vector<int> ahead;
  // Starts behind `position`, whose instruction has already read its operands. `visited` makes the
  // walk end in spite of loops.
  add_successors(function, position, number, ahead);
  while (!ahead.empty()) {
    const int next = ahead.back();
    ahead.pop_back();
    if (visited[next]) continue;
    visited[next] = true;
    // The read is tested before the overwrite, since an instruction can do both, such as an
    // addition into one of its operands.
    if (reads(function, function.code[next], number)) return true;
    if (!overwrites(function.code[next], number)) add_successors(function, next, number, ahead);
  }
  return false;
}

}  // namespace

bool same_code(const Proto& a, const Proto& b) {
  using std::ranges::equal;
  return a.numparams == b.numparams && a.is_vararg == b.is_vararg &&
         a.maxstacksize == b.maxstacksize &&
         equal(items(a.code, a.sizecode), items(b.code, b.sizecode)) &&
         equal(items(a.k, a.sizek), items(b.k, b.sizek), same_constant) &&
         equal(items(a.upvalues, a.sizeupvalues), items(b.upvalues, b.sizeupvalues), same_name) &&
         equal(items(a.p, a.sizep), items(b.p, b.sizep), same_inner_function);
}

bool is_register_in_use(const Proto& function, int position, int number) {
  const Instruction instruction = function.code[position];
  const OpCode op = GET_OPCODE(instruction);

  // These put the called function in the first free register. A metamethod lies above the whole
  // frame instead, past whatever earlier statements have left there.
  if (op == OP_CALL || op == OP_TAILCALL || op == OP_TFORCALL || op == OP_CONCAT) return true;

  // Code without line information is taken to lack the locals' names too, so every register then
  // counts as in use. The lookup numbers locals from 1, registers count from 0.
  const bool locals_are_unknown = function.sizelineinfo == 0;
  if (locals_are_unknown || luaF_getlocalname(&function, number + 1, position) != nullptr) {
    return true;
  }
  // The waiting instruction will still write its result to A, so what lies there now is not
  // needed.
  const bool awaits_result = testAMode(op) && number == GETARG_A(instruction);
  return !awaits_result && is_read_later(function, position, number);
}

}  // namespace gf::persist
