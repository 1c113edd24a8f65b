// The events of the link's parts: one listener for each event, and a later `on` for the same event
// replaces the earlier one.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace gf::debugger {

template <typename Payload>
class Listeners {
 public:
  using Listener = std::function<void(const Payload& payload)>;

  void on(const std::string& event, Listener listener) { listeners_[event] = std::move(listener); }

  void emit(const std::string& event, const Payload& payload) const {
    if (const auto found = listeners_.find(event); found != listeners_.end() && found->second) {
      found->second(payload);
    }
  }

 private:
  std::map<std::string, Listener> listeners_;
};

}  // namespace gf::debugger
