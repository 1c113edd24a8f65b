#pragma once

#include <string>
#include <vector>

namespace gf::bench {

// The targets that one run has measured, each against the limit that it states.
class Tally {
 public:
  // Answers whether the figure keeps to its limit.
  bool add(const std::string& title, double figure, double at_most);

  // "N of M targets met", followed by the titles of the others.
  std::string summary() const;

  // Non-zero when a target was missed, unless the run only reports.
  int exit_status(bool only_report) const;

 private:
  int measured_ = 0;
  std::vector<std::string> missed_;
};

}  // namespace gf::bench
