#include "engine/display/span.h"

namespace gf::engine {

void Span::set_low(double offset) {
  if (offset == low_) return;
  low_ = offset;
  derive_from_edges();
}

void Span::set_high(double offset) {
  if (offset == high_) return;
  high_ = offset;
  derive_from_edges();
}

void Span::set_position(double position) {
  position_ = position;
  derive_edges();
}

void Span::set_size(double size) {
  own_size_ = size - stretch();
  derive_edges();
}

// The form that was written last holds, so the order in which a script sets the pivot and the
// place does not matter. A stretched node stays between its lines.
void Span::set_pivot(double fraction) {
  if (fraction == pivot_) return;
  pivot_ = fraction;
  if (given_by_edges_ || is_stretched()) {
    derive_from_edges();
  } else {
    derive_edges();
  }
}

bool Span::same_place(const Span& other) const {
  return size() == other.size() && position_ == other.position_ && pivot_ == other.pivot_ &&
         low_anchor_ == other.low_anchor_ && high_anchor_ == other.high_anchor_;
}

void Span::derive_from_edges() {
  own_size_ = high_ - low_;
  position_ = low_ + pivot_ * own_size_;
  given_by_edges_ = true;
}

void Span::derive_edges() {
  low_ = position_ - pivot_ * own_size_;
  high_ = position_ + (1 - pivot_) * own_size_;
  given_by_edges_ = false;
}

}  // namespace gf::engine
