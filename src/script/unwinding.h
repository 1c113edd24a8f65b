#pragma once

namespace gf::script {

// What the VM throws for a script error. Deliberately no std::exception: only the VM may catch it.
class Unwinding {
 public:
  Unwinding() { ++in_flight_; }
  Unwinding(const Unwinding& /*other*/) : Unwinding() {}
  Unwinding& operator=(const Unwinding&) = delete;
  ~Unwinding() { --in_flight_; }

  // While one is, the stack belongs to the frame that raised, and a destructor must leave it alone.
  static bool is_in_flight() { return in_flight_ > 0; }

 private:
  // std::uncaught_exceptions() would tell too, but costs as much as reading a field.
  static inline constinit thread_local int in_flight_ = 0;
};

}  // namespace gf::script
