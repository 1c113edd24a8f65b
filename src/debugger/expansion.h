// Host values copied into the debug VM. Plain values stay as they are; every other host value
// becomes a host snapshot: a debug-VM table with the host table's entries, expanded in turn, and a
// metatable that says what the host value is. Reading goes around every metamethod of the host,
// so inspecting it runs none of its code and changes nothing in it.
#pragma once

#include <optional>
#include <string_view>

#include "script/inspection.h"
#include "script/script.h"

namespace gf::debugger {

inline constexpr int kExpansionDepth = 8;
inline constexpr int kExpansionCount = 8096;

// One expansion has one cache, so that host values shared within it stay shared (and cycles stay
// cycles), and one count, which bounds how much it copies.
class Expansion {
 public:
  explicit Expansion(script::State debug);

  // The debug-VM value; none for a host value of a kind that cannot be described.
  std::optional<script::Value> expand(script::Value host, int depth = 0);

 private:
  script::Value snapshot(script::Value host, int depth);

  script::State debug_;
  script::Table cache_;
  int count_ = 0;
};

// The values in order; those that expand to nothing are left out.
using Items = std::function<void(const script::NamedValueVisitor&)>;
script::Table expand_to_array(script::State debug, const Items& items);
// Name to value; the pseudo-locals "(*temporary)", "(*vararg)" and "(*retarg)" are each gathered
// into a list of their own.
script::Table expand_to_dict(script::State debug, const Items& items);

// Whether a debug-VM value is a host snapshot.
bool is_host_snapshot(script::Value value);

}  // namespace gf::debugger
