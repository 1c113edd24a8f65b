// A node's place and state, and whose layout a change of them bears on.
#include "engine/display/node.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/display/stage.h"

namespace gf::engine {
namespace {

constexpr double kPercent = 100;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Rounds to whole percent and keeps within a byte: 0.5 becomes 50, and 3.0 becomes 255, which
// reads back as 2.55.
std::uint32_t to_anchor_byte(double fraction) {
  return static_cast<std::uint32_t>(std::clamp(std::round(fraction * kPercent), 0.0, 255.0));
}

// Drops the higher bits, so callers need only shift the wanted byte down.
double from_anchor_byte(std::uint32_t byte) {
  return (byte & 0xff) / kPercent;
}

}  // namespace

void Node::set_text(std::string shown) {
  text.text = std::move(shown);
  if (stage_ != nullptr && stage_->records_texts) text.recorded = true;
}

// Applies one setter and compares the span before and after, so a write that moves nothing costs
// no layout. A mere move concerns this node and its parent; a new size also refits the children,
// whose own calls carry it further down until a size stays the same.
void Node::change_span(Axis axis, void (Span::*setter)(double), double value) {
  Span& changed = spans_[static_cast<int>(axis)];
  const Span before = changed;
  (changed.*setter)(value);
  if (changed.same_place(before)) return;
  place_changed();
  if (changed.size() == before.size()) return;
  for (const NodePtr& child : children_) child->fit_parent();
}

// Needs a parent. It passes on width() and height(), which are never negative, and not the raw
// span sizes.
void Node::fit_parent() {
  change_span(Axis::X, &Span::set_parent_size, parent_->width());
  change_span(Axis::Y, &Span::set_parent_size, parent_->height());
}

// Top 1, bottom 0, right 1 and left 0.5 give 0x64006432. Fractions of a percent are lost, so
// writing the result back can shift a line: 0.333 returns as 0.33.
std::uint32_t Node::anchor() const {
  const auto& [x, y] = spans_;
  return to_anchor_byte(y.high_anchor()) << 24 | to_anchor_byte(y.low_anchor()) << 16 |
         to_anchor_byte(x.high_anchor()) << 8 | to_anchor_byte(x.low_anchor());
}

void Node::set_anchor(std::uint32_t lines) {
  change_span(Axis::Y, &Span::set_high_anchor, from_anchor_byte(lines >> 24));
  change_span(Axis::Y, &Span::set_low_anchor, from_anchor_byte(lines >> 16));
  change_span(Axis::X, &Span::set_high_anchor, from_anchor_byte(lines >> 8));
  change_span(Axis::X, &Span::set_low_anchor, from_anchor_byte(lines));
}

void Node::set_scale(Axis axis, double factor) {
  if (std::exchange(scales_[static_cast<int>(axis)], factor) != factor) place_changed();
}

// Unlike a scale, a rotation asks for no layout; only the stage is told.
void Node::set_rotation(double degrees) {
  if (std::exchange(rotation_, degrees) != degrees) pointer_area_changed();
}

Transform Node::to_parent() const {
  const auto& [x, y] = spans_;
  const double cosine = rotation_ == 0 ? 1 : std::cos(rotation_ * kRadiansPerDegree);
  const double sine = rotation_ == 0 ? 0 : std::sin(rotation_ * kRadiansPerDegree);
  const Transform about_pivot{cosine * scales_[0], -sine * scales_[1],  x.pivot_in_parent(),
                              sine * scales_[0],   cosine * scales_[1], y.pivot_in_parent()};
  // Works from right to left: the pivot goes to the origin, then come scale and rotation, then the
  // move to the pivot's place in the parent. With width 100, pivot 0.5, scale 2 and the pivot at
  // 300, the left edge lands at 2 * (0 - 50) + 300 = 200.
  return about_pivot * Transform{.dx = -x.pivot() * width(), .dy = -y.pivot() * height()};
}

// Worked out afresh up to the root at each call. Off a stage, it leads to the space around the
// topmost node.
Transform Node::to_stage() const {
  return parent_ == nullptr ? to_parent() : parent_->to_stage() * to_parent();
}

void Node::set_visible(bool visible) {
  if (std::exchange(visible_, visible) != visible) place_changed();
}

bool Node::is_shown() const {
  return stage_ != nullptr && visible_ && (parent_ == nullptr || parent_->is_shown());
}

void Node::set_takes_pointer(bool takes) {
  if (std::exchange(takes_pointer_, takes) != takes) pointer_area_changed();
}

void Node::set_mask(int code) {
  if (std::exchange(mask_, code) != code) pointer_area_changed();
}

const Node* Node::mask_of_child(std::size_t index) const {
  return index > 0 && children_[index - 1]->is_mask() ? children_[index - 1].get() : nullptr;
}

void Node::place_changed() {
  request_layout();
  if (parent_ != nullptr) parent_->request_layout();
  pointer_area_changed();
}

void Node::pointer_area_changed() {
  if (stage_ != nullptr) stage_->place_changed();
}

void Node::request_layout() {
  // A node that is already due has marked the way up before, so there is nothing to add.
  if (!has_components_ || layout_.due) return;
  layout_.due = true;
  if (parent_ != nullptr) parent_->mark_due_below();
}

void Node::mark_due_below() {
  // Goes right to the top, even past marked nodes: a layout pass clears marks from the top down,
  // so a marked node may have unmarked ones above it.
  for (Node* node = this; node != nullptr; node = node->parent_) node->layout_.due_below = true;
}

}  // namespace gf::engine
