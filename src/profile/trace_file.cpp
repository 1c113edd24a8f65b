/*
 * Encodes a trace as a string of tagged fields, one record for each function. The encoder
 * remembers one thing between fields: whether a run of line and cost pairs is open. Neighbouring
 * pairs share one tag, and any other tag first closes the run, so the tag that ends a record also
 * ends its last run.
 */
#include "profile/trace_file.h"

#include <algorithm>
#include <utility>

namespace gf::profile {
namespace {

// The numeric values go into the file as bytes, so reordering these or inserting one in the middle
// changes the format.
enum class Tag : std::uint8_t {
  EndOfRecord,
  Source,
  Name,
  CalleeSource,
  CalleeName,
  CalleeLine,
  PairRun,
};

// Both codes lie above kMaxTraceLine, so no written line can be taken for them, and the top bit
// stays free for kCostIsOne.
constexpr int kEndOfRun = 0x7FFE;
constexpr int kNoLineCode = 0x7FFF;
constexpr int kCostIsOne = 0x8000;

class Encoder {
 public:
  explicit Encoder(const std::function<void(int)>& report_too_large)
      : report_too_large_(report_too_large) {}

  void tag(Tag tag) {
    if (std::exchange(in_run_, false)) word(kEndOfRun);
    byte(static_cast<int>(tag));
  }

  void text(Tag kind, const std::string& text) {
    tag(kind);
    bytes_ += text.c_str();  // a zero inside would be read as its end
    byte(0);
  }

  void word(int value) {
    // High byte first: 0x1234 is written as 12 34.
    byte(value >> 8);
    byte(value);
  }

  void pair(int line, std::int64_t cost) {
    if (!in_run_) tag(Tag::PairRun);
    in_run_ = true;
    if (line > kMaxTraceLine) report_too_large_(line);
    const int code = line < 0 ? kNoLineCode : std::min(line, kMaxTraceLine);
    word(cost == 1 ? code | kCostIsOne : code);
    if (cost != 1) byte(cost);
  }

  std::string finish() { return std::move(bytes_); }

 private:
  void byte(std::int64_t value) { bytes_ += static_cast<char>(value & 0xFF); }

  // Held by reference, so the function must outlive the encoder.
  const std::function<void(int)>& report_too_large_;
  std::string bytes_;
  bool in_run_ = false;
};

}  // namespace

std::string encode_trace(const Trace& trace, const std::function<void(int)>& report_too_large) {
  Encoder out(report_too_large);
  for (const TracedFunction& function : trace) {
    out.text(Tag::Source, function.short_src);
    out.text(Tag::Name, function.name);
    for (const TraceEntry& entry : function.lines) {
      if (entry.callee) {
        // These tags close any open run, so the first pair after them carries the call's cost.
        // Plain lines that follow join that same run.
        const TracedFunction& callee = trace[*entry.callee];
        out.text(Tag::CalleeSource, callee.short_src);
        out.text(Tag::CalleeName, callee.name);
        out.tag(Tag::CalleeLine);
        out.word(callee.linedefined);
      }
      out.pair(entry.line, entry.instructions);
    }
    out.tag(Tag::EndOfRecord);
  }
  return out.finish();
}

}  // namespace gf::profile
