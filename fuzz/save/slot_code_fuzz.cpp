// A real slot file of the older layout whose code has been changed, instruction by instruction,
// and sealed again with a good checksum: what the code check and the frame check stand against.
// Each input is a list of changes, five bytes each: the instruction (any of the file's functions,
// counted across them), what to change in it, and the new value. A file that loads is then run for
// a few frames, so that the VM resumes its programs in the changed code.
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/framework.h"
#include "persist/envelope.h"
#include "script/debug_hook.h"
#include "support/fuzz_host.h"
#include "support/locations.h"

namespace gf::fuzzing {
namespace {

using script::State;
using script::Table;

// The places of the instructions in a dump of one function and those nested in it, as the VM's
// loader reads them: the layout of this VM's dump, with sizes of 4 bytes for int and instruction.
class InstructionFinder {
 public:
  InstructionFinder(std::string_view body, std::size_t start, std::vector<std::size_t>& found)
      : body_(body), at_(start), found_(found) {}

  void function() {
    string();
    at_ += 2 * 4 + 3;  // lines, parameters, varargs, registers
    const int code = integer();
    for (int i = 0; i < code; ++i) found_.push_back(at_ + i * 4);
    at_ += static_cast<std::size_t>(code) * 4;
    for (int i = integer(); i > 0; --i) constant();
    at_ += static_cast<std::size_t>(integer()) * 2;
    for (int i = integer(); i > 0; --i) function();
    at_ += static_cast<std::size_t>(integer()) * 4;
    for (int i = integer(); i > 0; --i) {
      string();
      at_ += 2 * 4;
    }
    for (int i = integer(); i > 0; --i) string();
  }

 private:
  int integer() {
    int value = 0;
    std::memcpy(&value, body_.data() + at_, 4);
    at_ += 4;
    return value;
  }
  void string() {
    std::size_t size = static_cast<unsigned char>(body_[at_++]);
    if (size == 0xFF) {
      std::memcpy(&size, body_.data() + at_, sizeof size);
      at_ += sizeof size;
    }
    if (size > 0) at_ += size - 1;
  }
  void constant() {
    switch (body_[at_++]) {
      case 1:  // a boolean
        ++at_;
        break;
      case 3:   // a float
      case 19:  // an integer
        at_ += 8;
        break;
      case 4:  // strings
      case 20:
        string();
        break;
      default:
        break;
    }
  }

  std::string_view body_;
  std::size_t at_;
  std::vector<std::size_t>& found_;
};

constexpr std::size_t kDumpHeader = 33 + 1;  // then the main function

// Changed code may loop for ever, in one coroutine or across many that it starts; once the game
// has run this long, every call in it ends in an error.
class Budget : public script::HookTool {
 public:
  static constexpr int kStep = 100'000;
  void on_call(const script::HookEvent& /*event*/) override {
    if (++calls_ > 200'000) throw std::runtime_error("the game ran too long");
  }
  void on_count(const script::HookEvent& /*event*/) override {
    if (++counts_ > 100) throw std::runtime_error("the program ran too long");
  }

 private:
  int calls_ = 0;
  int counts_ = 0;
};

// The save tests' game in the older layout, with programs that wait. Changed code that runs may
// change anything in it, so an input that loads gets a game of its own, and a finding replays
// alone.
class Game {
 public:
  Game() : test_(testing::source_dir() / "tests/save/project") {
    test_.run_script(R"(
      NEW_DATA_TEST_QRB = false
      require "game"
      GF.InitGlobalInfo()
      GF.NewSave(SCENARIO, 1)
      require "waiting_programs")");
    test_.host.run_frame();
    test_.run([&](State state) {
      subscription_.emplace(state, budget_,
                            script::HookInterest{.calls = true, .instructions = Budget::kStep});
    });
  }

  testing::TestHost& test() { return test_; }

 private:
  testing::TestHost test_;
  Budget budget_;
  std::optional<script::HookSubscription> subscription_;
};

struct Original {
  std::string body;                    // of the image, unsealed
  std::vector<std::size_t> positions;  // of every instruction in it
};

const Original& original(testing::TestHost& game) {
  static const Original made = [&] {
    Original result;
    game.run([&](State state) {
      const Table gf = core::framework(state);
      gf["Save"]();
      const script::Value name = gf["GetSlotList"](1)[1]["name"];
      const std::string file = gf["LoadFile"](gf["GetSavePath"](name)).as<std::string>();
      result.body = std::string(persist::unseal(gf["unzip"](file).as<std::string>()));
    });
    for (std::size_t at = result.body.find("\x1bLua"); at != std::string::npos;
         at = result.body.find("\x1bLua", at + 1)) {
      InstructionFinder(result.body, at + kDumpHeader, result.positions).function();
    }
    if (result.positions.empty()) std::abort();
    return result;
  }();
  return made;
}

void change(std::string& body, const std::vector<std::size_t>& positions, std::size_t at,
            unsigned what, unsigned value) {
  std::uint32_t word = 0;
  std::memcpy(&word, body.data() + at, 4);
  const auto set = [&](int shift, int bits) {
    const std::uint32_t mask = ((1U << bits) - 1) << shift;
    word = (word & ~mask) | ((value << shift) & mask);
  };
  switch (what % 6) {
    case 0:  // the kind of instruction
      set(0, 6);
      break;
    case 1:  // A
      set(6, 8);
      break;
    case 2:  // B
      set(23, 9);
      break;
    case 3:  // C
      set(14, 9);
      break;
    case 4:  // Bx, or a jump as far either way
      word = (word & 0x3fff) | ((131071U + static_cast<std::int16_t>(value)) << 14);
      break;
    default:  // another instruction of the file, as it is now
      std::memcpy(&word, body.data() + positions[value % positions.size()], 4);
      break;
  }
  std::memcpy(body.data() + at, &word, 4);
}

bool load(State state, const std::string& body) {
  const Table gf = core::framework(state);
  const script::Value result = gf["LoadBuff"](gf["zip"](persist::seal(body)));
  if (!result.is_boolean()) std::abort();
  return result.as<bool>();
}

}  // namespace
}  // namespace gf::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gf::fuzzing;
  using gf::script::State;
  static std::unique_ptr<Game> game = std::make_unique<Game>();
  const Original& base = original(game->test());

  std::string body = base.body;
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    const unsigned which = data[at] | (data[at + 1] << 8);
    const unsigned value = data[at + 3] | (data[at + 4] << 8);
    change(body, base.positions, base.positions[which % base.positions.size()], data[at + 2],
           value);
  }

  bool loaded = false;
  run_reader(game->test(), [&](State state) { loaded = load(state, body); });
  if (loaded) {
    for (int i = 0; i < 6; ++i) {
      run_reader(game->test(), [](State state) { gf::core::framework(state)["trig_event"]("go"); });
      try {
        game->test().host.run_frame();
      } catch (const gf::script::Error&) {
        break;  // what ran out of its budget in the frame itself
      }
    }
    game = std::make_unique<Game>();
  }
  game->test().errors.clear();
  return 0;
}
