#pragma once

namespace gf::engine {

// Where a node lies in its parent along one axis. "Low" is left or bottom, "high" right or top.
//
// Each edge lies at an offset from an anchor line, which lies at a fraction of the parent. The same
// place can be given as a position and a size. Both forms are stored and each write derives the
// other, so that what was written reads back exactly: layouts compare before they write, and would
// never come to rest on rounded values.
class Span {
 public:
  double low_anchor() const { return low_anchor_; }
  double high_anchor() const { return high_anchor_; }
  double low() const { return low_; }
  double high() const { return high_; }
  double pivot() const { return pivot_; }
  double position() const { return position_; }  // of the pivot, from its point between the lines
  double size() const { return stretch() + own_size_; }  // negative when the edges have crossed
  bool is_stretched() const { return low_anchor_ != high_anchor_; }

  // The pivot's distance from the parent's low edge.
  double pivot_in_parent() const {
    return low_anchor_ * parent_size_ + pivot_ * stretch() + position_;
  }

  // The offsets stay, so the edges move with their lines.
  void set_low_anchor(double fraction) { low_anchor_ = fraction; }
  void set_high_anchor(double fraction) { high_anchor_ = fraction; }
  void set_parent_size(double size) { parent_size_ = size; }

  void set_low(double offset);
  void set_high(double offset);
  void set_position(double position);
  void set_size(double size);  // about the pivot
  void set_pivot(double fraction);

  // Whether the two put a node in the same place, however they were written.
  bool same_place(const Span& other) const;

 private:
  double stretch() const { return (high_anchor_ - low_anchor_) * parent_size_; }
  void derive_from_edges();
  void derive_edges();

  double low_anchor_ = 0.5;
  double high_anchor_ = 0.5;
  double parent_size_ = 0;
  double pivot_ = 0.5;
  double low_ = 0;
  double high_ = 0;
  double position_ = 0;
  double own_size_ = 0;
  bool given_by_edges_ = true;
};

}  // namespace gf::engine
