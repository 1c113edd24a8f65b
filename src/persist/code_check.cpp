// The VM loads bytecode as it finds it: a count past the bytes or an operand past its function
// makes it write or run outside its memory, and so does an instruction that it takes on trust to
// be where the compiler puts it. This walks the dump first, as the VM would read it, so that such a
// file is an error; check_frame does the same for a call frame that is to go on in the code. It is
// no verifier: code made to mislead the VM can pass it.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "persist/bytecode.h"
#include "persist/bytes.h"

#include "persist/internals.h"

// clang-format off
#include <lundump.h>
// clang-format on

namespace gf::persist {
namespace {

// The compiler nests functions no deeper than this, and the VM's loader recurses for each level.
constexpr int kMaxNesting = LUAI_MAXCCALLS;

// The signature, the version and format, the check data, five sizes and two check numbers.
constexpr std::size_t kHeaderSize = sizeof(LUA_SIGNATURE) - 1 + 2 + sizeof(LUAC_DATA) - 1 + 5 +
                                    sizeof(lua_Integer) + sizeof(lua_Number);

[[noreturn]] void malformed(std::string_view how) {
  damaged(fmt::format("malformed code: {}", how));
}

class DumpReader {
 public:
  explicit DumpReader(std::string_view bytes) : rest_(bytes) {}

  std::string_view take(std::size_t size) {
    if (size > rest_.size()) malformed("it is cut short");
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
  }

  template <typename T>
  T fixed() {
    T value;
    std::memcpy(&value, take(sizeof(T)).data(), sizeof(T));
    return value;
  }

  // The number of items that follow, each of at least `size` bytes.
  int count(std::size_t size) {
    const int number = fixed<int>();
    if (number < 0 || static_cast<std::size_t>(number) > rest_.size() / size) {
      malformed("a count is larger than what follows");
    }
    return number;
  }

  // Whether it was a string: size 0 stands for none, which the VM allows only for names.
  bool skip_string() {
    std::size_t size = fixed<lu_byte>();
    if (size == 0xFF) size = fixed<std::size_t>();
    if (size > 0) take(size - 1);
    return size > 0;
  }

 private:
  std::string_view rest_;
};

struct Origin {
  bool in_stack;
  int index;
};

// What the instructions of one function may refer to.
struct Function {
  std::vector<Instruction> code;
  // For each instruction, those that jump or skip to it, rather than go on to it from the one
  // before.
  std::vector<std::vector<int>> landed_from;
  std::vector<bool> is_string;  // for each constant
  int stack = 0;
  int constants = 0;
  int upvalues = 0;
  int functions = 0;
};

// A call whose results, or a vararg whose values, run up to the top of the stack, which the VM
// then leaves there for the next instruction instead of putting its frame's top back.
bool leaves_open_top(Instruction i) {
  const OpCode op = GET_OPCODE(i);
  return ((op == OP_CALL || op == OP_TAILCALL) && GETARG_C(i) == 0) ||
         (op == OP_VARARG && GETARG_B(i) == 0);
}

// One that takes its values up to that top: it counts on the instruction before to have left it.
bool takes_open_top(Instruction i) {
  const OpCode op = GET_OPCODE(i);
  return (op == OP_CALL || op == OP_TAILCALL || op == OP_RETURN || op == OP_SETLIST) &&
         GETARG_B(i) == 0;
}

// Whether the top that one leaves lies above the first value that the other takes, since the VM
// counts those values from the difference.
bool leaves_top_for(Instruction before, Instruction i) {
  const int first_value = GETARG_A(i) + (GET_OPCODE(i) == OP_RETURN ? 0 : 1);
  return leaves_open_top(before) && GETARG_A(before) >= first_value;
}

// Where the instruction makes execution go other than on to the next one.
std::vector<int> landings(Instruction i, int position) {
  const OpCode op = GET_OPCODE(i);
  if (op >= NUM_OPCODES) return {};  // which the check of the instruction refuses
  if (getOpMode(op) == iAsBx) return {position + 1 + GETARG_sBx(i)};
  if (testTMode(op) || (op == OP_LOADBOOL && GETARG_C(i) != 0)) return {position + 2};
  return {};
}

class CodeCheck {
 public:
  CodeCheck(const Function& function, int position)
      : f_(function), at_(position), i_(function.code[position]) {}

  void run() const {
    const OpCode op = GET_OPCODE(i_);
    if (op >= NUM_OPCODES) malformed("an instruction is of no known kind");
    check_a(op);
    if (getOpMode(op) == iABC) {
      operand(getBMode(op), GETARG_B(i_));
      operand(getCMode(op), GETARG_C(i_));
    }
    check_specific(op);
    if (testTMode(op)) next_is(OP_JMP);
    if (takes_open_top(i_) &&
        (at_ == 0 || !leaves_top_for(f_.code[at_ - 1], i_) || !f_.landed_from[at_].empty())) {
      malformed("an instruction takes values up to a top that nothing has left");
    }
  }

 private:
  void reg(int number) const {
    if (number >= f_.stack) malformed("an instruction names a register beyond its frame");
  }
  void constant(int number) const {
    if (number >= f_.constants) malformed("an instruction names a constant that is not there");
  }
  void upvalue(int number) const {
    if (number >= f_.upvalues) malformed("an instruction names an upvalue that is not there");
  }
  void lands_at(int position) const {
    if (position < 0 || position >= static_cast<int>(f_.code.size())) {
      malformed("a jump leads out of its function");
    }
  }
  // A new table's size, which the VM takes as it is. The compiler sizes it for its constructor,
  // which takes an instruction at least for each of its fields, and for each run of list items.
  void sized_for_code(int encoded) const {
    const int exponent = (encoded >> 3) - 1;
    const std::uint64_t size =
        encoded < 8 ? encoded : std::uint64_t((encoded & 7) + 8) << std::min(exponent, 40);
    if (size > 2 * LFIELDS_PER_FLUSH * f_.code.size()) {
      malformed("a new table is larger than its constructor");
    }
  }
  void next_is(OpCode op) const {
    lands_at(at_ + 1);
    if (GET_OPCODE(f_.code[at_ + 1]) != op) malformed("an instruction lacks the one it needs next");
  }

  void check_a(OpCode op) const {
    const int a = GETARG_A(i_);
    switch (op) {
      case OP_SETTABUP:
        return upvalue(a);
      case OP_JMP:  // one more than the level of the upvalues that it closes
        if (a > f_.stack) malformed("a jump closes upvalues beyond its frame");
        return;
      case OP_EQ:
      case OP_LT:
      case OP_LE:
      case OP_EXTRAARG:
        return;
      default:
        return reg(a);
    }
  }

  void operand(OpArgMask mode, int value) const {
    if (mode == OpArgR) reg(value);
    if (mode == OpArgK) ISK(value) ? constant(INDEXK(value)) : reg(value);
  }

  // The operands whose meaning depends on the instruction, and the runs of registers.
  void check_specific(OpCode op) const {
    const int a = GETARG_A(i_);
    const int b = GETARG_B(i_);
    const int c = GETARG_C(i_);
    switch (op) {
      case OP_LOADK:
        return constant(GETARG_Bx(i_));
      case OP_LOADKX:
        next_is(OP_EXTRAARG);
        return constant(GETARG_Ax(f_.code[at_ + 1]));
      case OP_LOADBOOL:
        if (c != 0) lands_at(at_ + 2);
        return;
      case OP_LOADNIL:
        return reg(a + b);
      case OP_NEWTABLE:
        sized_for_code(b);
        return sized_for_code(c);
      case OP_GETUPVAL:
      case OP_SETUPVAL:
      case OP_GETTABUP:
        return upvalue(b);
      case OP_SELF:  // whose key the VM reads as a string without looking
        if (!ISK(c) || !f_.is_string[INDEXK(c)]) malformed("a method's name is no string constant");
        return reg(a + 1);
      case OP_CONCAT:
        if (c <= b) malformed("a concatenation of fewer than two values");
        return;
      case OP_JMP:
      case OP_FORLOOP:
      case OP_FORPREP:
      case OP_TFORLOOP:
        lands_at(at_ + 1 + GETARG_sBx(i_));
        if (op == OP_FORLOOP || op == OP_FORPREP) reg(a + 3);
        if (op == OP_TFORLOOP) reg(a + 1);
        return;
      case OP_CALL:
      case OP_TAILCALL:
        if (b > 0) reg(a + b - 1);
        if (c > 1) reg(a + c - 2);
        return;
      case OP_RETURN:
      case OP_VARARG:
        if (b > 1) reg(a + b - 2);
        return;
      case OP_TFORCALL:
        next_is(OP_TFORLOOP);  // which the VM runs next without looking
        return reg(a + 2 + c);
      case OP_SETLIST:
        if (b > 0) reg(a + b);
        if (c == 0) next_is(OP_EXTRAARG);
        return;
      case OP_CLOSURE:
        if (GETARG_Bx(i_) >= f_.functions) malformed("a closure of a function that is not there");
        return;
      default:
        return;
    }
  }

  const Function& f_;
  int at_;
  Instruction i_;
};

// Whether each is a string.
std::vector<bool> skip_constants(DumpReader& in, int count) {
  std::vector<bool> is_string;
  for (int i = 0; i < count; ++i) {
    const lu_byte kind = in.fixed<lu_byte>();
    is_string.push_back(kind == LUA_TSHRSTR || kind == LUA_TLNGSTR);
    switch (kind) {
      case LUA_TNIL:
        break;
      case LUA_TBOOLEAN:
        in.take(1);
        break;
      case LUA_TNUMFLT:
        in.take(sizeof(lua_Number));
        break;
      case LUA_TNUMINT:
        in.take(sizeof(lua_Integer));
        break;
      case LUA_TSHRSTR:
      case LUA_TLNGSTR:
        if (!in.skip_string()) malformed("a string constant is no string");
        break;
      default:
        malformed("a constant is of no known kind");
    }
  }
  return is_string;
}

// Whether the instruction may change the register, whichever way it goes.
bool may_write(Instruction i, int number) {
  const OpCode op = GET_OPCODE(i);
  const int a = GETARG_A(i);
  const int b = GETARG_B(i);
  switch (op) {
    case OP_LOADNIL:
      return number >= a && number <= a + b;
    case OP_SELF:
      return number == a || number == a + 1;
    case OP_CONCAT:  // which works in the registers that it joins
      return number == a || (number >= b && number <= GETARG_C(i));
    case OP_CALL:
    case OP_TAILCALL:
      return number >= a;
    case OP_TFORCALL:
      return number >= a + 3;
    case OP_FORPREP:
    case OP_FORLOOP:
      return number >= a && number <= a + 3;
    case OP_VARARG:
      return number >= a && (b == 0 || number <= a + b - 2);
    default:
      return testAMode(op) && number == a;
  }
}

// That the registers `first` to `last` hold, at `end`, what the instruction at `start` left in
// them: nothing after `checked` changes them, and nothing outside lands after it.
void check_held(const Function& function, int start, int checked, int end, int first, int last) {
  for (int position = checked + 1; position < end; ++position) {
    for (int number = first; number <= last; ++number) {
      if (may_write(function.code[position], number)) {
        malformed("an instruction changes a register that a later one counts on");
      }
    }
  }
  for (int position = checked + 1; position <= end; ++position) {
    for (const int from : function.landed_from[position]) {
      if (from < start || from > end) malformed("a jump leads into the middle of a loop or list");
    }
  }
}

// The VM takes the registers of a numeric loop to be the numbers that its FORPREP made, and the
// register of a SETLIST to be the table that its NEWTABLE made.
void check_held_registers(const Function& function) {
  std::vector<int> table_made_at(function.code.size(), -1);  // for each SETLIST
  for (int position = 0; position < static_cast<int>(function.code.size()); ++position) {
    const Instruction i = function.code[position];
    const int a = GETARG_A(i);
    if (GET_OPCODE(i) == OP_FORLOOP) {
      const int prepared = position + GETARG_sBx(i);  // just before where the loop goes back to
      const Instruction preparation = prepared >= 0 ? function.code[prepared] : 0;
      if (prepared < 0 || GET_OPCODE(preparation) != OP_FORPREP || GETARG_A(preparation) != a ||
          prepared + 1 + GETARG_sBx(preparation) != position) {
        malformed("a loop has no start of its own");
      }
      check_held(function, prepared, prepared, position, a, a + 2);
    } else if (GET_OPCODE(i) == OP_SETLIST) {
      // A list longer than one SETLIST takes has several, all after one NEWTABLE.
      int start = position - 1;
      while (start >= 0 && !may_write(function.code[start], a) &&
             !(GET_OPCODE(function.code[start]) == OP_SETLIST &&
               GETARG_A(function.code[start]) == a)) {
        --start;
      }
      const bool after_list = start >= 0 && GET_OPCODE(function.code[start]) == OP_SETLIST;
      const int made = after_list ? table_made_at[start] : start;
      if (made < 0 || GET_OPCODE(function.code[made]) != OP_NEWTABLE ||
          GETARG_A(function.code[made]) != a) {
        malformed("a list is stored into something that is not its new table");
      }
      table_made_at[position] = made;
      check_held(function, made, start, position, a, a);
    }
  }
}

void check_code(Function& function) {
  if (GET_OPCODE(function.code.back()) != OP_RETURN) {
    malformed("a function does not end in a return");
  }
  const int size = static_cast<int>(function.code.size());
  function.landed_from.resize(function.code.size());
  for (int position = 0; position < size; ++position) {
    for (const int landing : landings(function.code[position], position)) {
      if (landing >= 0 && landing < size) function.landed_from[landing].push_back(position);
    }
  }
  for (int position = 0; position < size; ++position) CodeCheck(function, position).run();
  check_held_registers(function);
}

// Where each upvalue of a closure of the function comes from.
std::vector<Origin> check_function(DumpReader& in, int depth) {
  if (depth > kMaxNesting) malformed("functions are nested too deeply");
  Function function;
  in.skip_string();          // the source
  in.take(2 * sizeof(int));  // the lines of its start and end
  const int parameters = in.fixed<lu_byte>();
  in.take(1);  // whether it takes varargs
  function.stack = in.fixed<lu_byte>();
  if (parameters > function.stack) malformed("a function has more parameters than registers");

  function.code.resize(static_cast<std::size_t>(in.count(sizeof(Instruction))));
  if (function.code.empty()) malformed("a function has no instructions");
  std::memcpy(function.code.data(), in.take(function.code.size() * sizeof(Instruction)).data(),
              function.code.size() * sizeof(Instruction));
  function.constants = in.count(1);
  function.is_string = skip_constants(in, function.constants);
  function.upvalues = in.count(2);
  if (function.upvalues > MAXUPVAL) malformed("a function has more upvalues than a closure holds");
  std::vector<Origin> origins;
  for (int i = 0; i < function.upvalues; ++i) {
    const bool in_stack = in.fixed<lu_byte>() != 0;
    origins.push_back({in_stack, in.fixed<lu_byte>()});
  }
  function.functions = in.count(1);
  for (int i = 0; i < function.functions; ++i) {
    for (const Origin& origin : check_function(in, depth + 1)) {
      if (origin.index >= (origin.in_stack ? function.stack : function.upvalues)) {
        malformed("a closure takes an upvalue that is not there");
      }
    }
  }

  const int lines = in.count(sizeof(int));
  if (lines != 0 && lines != static_cast<int>(function.code.size())) {
    malformed("a function's lines do not match its instructions");
  }
  in.take(static_cast<std::size_t>(lines) * sizeof(int));
  const int locals = in.count(1);
  for (int i = 0; i < locals; ++i) {
    in.skip_string();
    in.take(2 * sizeof(int));
  }
  const int upvalue_names = in.count(1);
  if (upvalue_names > function.upvalues) malformed("a function names more upvalues than it has");
  for (int i = 0; i < upvalue_names; ++i) in.skip_string();

  check_code(function);
  return origins;
}

}  // namespace

void check_bytecode(std::string_view dump) {
  DumpReader in(dump);
  in.take(kHeaderSize);  // the loader checks it
  // The loader makes the closure with this many upvalues, whatever its function uses.
  const std::size_t closure_upvalues = in.fixed<lu_byte>();
  if (check_function(in, 0).size() != closure_upvalues) {
    malformed("a closure has other upvalues than its function");
  }
}

// The instructions that make calls, of functions or metamethods, which the VM can finish later.
constexpr std::array kFinishable{
    OP_ADD, OP_SUB, OP_MUL, OP_DIV,    OP_IDIV,     OP_BAND, OP_BOR,      OP_BXOR,     OP_SHL,
    OP_SHR, OP_MOD, OP_POW, OP_UNM,    OP_BNOT,     OP_LEN,  OP_GETTABUP, OP_GETTABLE, OP_SELF,
    OP_LE,  OP_LT,  OP_EQ,  OP_CONCAT, OP_TFORCALL, OP_CALL, OP_TAILCALL, OP_SETTABUP, OP_SETTABLE};

// The VM goes on in a frame by finishing the instruction that it waits in, as that instruction's
// kind says, and then runs the next; and it uses the frame's registers without looking at the room.
void check_frame(const Proto& function, const FrameSlots& slots, int position) {
  if (slots.base <= slots.function || slots.base + function.maxstacksize > slots.top) {
    malformed("a frame has less room than its function needs");
  }
  if (position + 1 >= function.sizecode) malformed("a frame waits in its last instruction");
  const Instruction waiting = function.code[position];
  if (std::ranges::find(kFinishable, GET_OPCODE(waiting)) == kFinishable.end()) {
    malformed("a frame waits in an instruction that makes no call");
  }
  const Instruction next = function.code[position + 1];
  if (takes_open_top(next) && !leaves_top_for(waiting, next)) {
    malformed("a frame goes on to take values up to a top that nothing has left");
  }
}

}  // namespace gf::persist
