/*
 * Counts the measured targets and keeps the titles of the missed ones, from which the summary and
 * the exit status are worked out.
 */
#include "harness/tally.h"

#include <fmt/core.h>
#include <fmt/format.h>

namespace gf::bench {

bool Tally::add(const std::string& title, double figure, double at_most) {
  ++measured_;
  // A figure equal to its limit is met, and NaN counts as missed.
  const bool met = figure <= at_most;
  if (!met) missed_.push_back(title);
  return met;
}

std::string Tally::summary() const {
  const int met = measured_ - static_cast<int>(missed_.size());
  std::string text = fmt::format("{} of {} targets met", met, measured_);
  if (!missed_.empty()) text += fmt::format("; missed: {}", fmt::join(missed_, ", "));
  return text;
}

int Tally::exit_status(bool only_report) const {
  return missed_.empty() || only_report ? 0 : 1;
}

}  // namespace gf::bench
