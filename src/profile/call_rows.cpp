/*
 * Keeps one row of count and time for each distinct title, and turns the rows into a CSV report. A
 * row is found by its title's text, marked when a call starts, and charged when that call returns.
 * All of this lives in the profiler's own script table, so fields are read with a fallback of
 * zero.
 */
#include "profile/call_rows.h"

#include <algorithm>
#include <vector>

#include "script/script.h"

namespace gf::profile {
namespace {

using script::Integer;
using script::Table;
using script::Value;

// Also read inside the hook, where an error would end whatever the game is doing.
template <typename Number>
Number number_in(Table row, const char* field) {
  return row.raw(field).try_as<Number>().value_or(0);
}

void sort_by_total_time(Table rows) {
  const Table unsorted = rows.state().table();
  std::vector<std::pair<double, Integer>> order;
  for (const Value row : rows.elements()) {
    unsorted.append(row);
    const auto time = number_in<double>(row.as<Table>(), "totaltime");
    // Negated times put the longest first, and the index keeps ties in their old order: times 2,
    // 5, 2 give rows 2, 1, 3. NaN counts as zero, since it has no place in an ordering and would
    // break the sort.
    order.emplace_back(std::isnan(time) ? 0 : -time, unsorted.size());
  }
  std::ranges::sort(order);

  Integer position = 0;
  for (const auto& entry : order) {
    const script::Scope scope(rows.state());
    rows.raw_set(++position, unsorted.raw(entry.second));
  }
}

}  // namespace

Table title_of(Table funcinfo) {
  const Table title = funcinfo.state().table();
  title.set("name", funcinfo["name"].value_or<std::string_view>("anonymous"));
  title.set("source", funcinfo["short_src"].value_or<std::string_view>("C_FUNC"));
  title.set("line", std::to_string(funcinfo["linedefined"].value_or(0)));
  // The short source of a long path has lost its beginning, and no longer names the file.
  const auto chunk_name = funcinfo["source"].value_or<std::string_view>("");
  if (title["source"].text().starts_with("...") && chunk_name.starts_with('@')) {
    title.set("path", chunk_name.substr(1));
  }
  return title;
}

std::string title_text(Table title) {
  return fmt::format("{},{},{}", title["name"].text(), title["source"].text(),
                     title["line"].text());
}

Table row_of(Table profiler, Table funcinfo) {
  const Table title = title_of(funcinfo);
  const std::string key = title_text(title);
  const Table by_title = profiler.subtable("m_reportsByTitle");
  if (const auto known = by_title.raw(key).try_as<Table>()) return *known;

  const Table row = profiler.state().table();
  row.set("title", title);
  row.set("callcount", 0);
  row.set("totaltime", 0);
  // Both tables hold the same row: this one finds it by title, the other lists it for the report.
  by_title.raw_set(key, row);
  profiler.subtable("m_reports").append(row);
  return row;
}

void note_call(Table row, double now) {
  row.raw_set("calltime", now);
  // Unsigned, because a script may have set the count to the largest integer, where a signed
  // addition would overflow.
  row.raw_set("callcount", static_cast<std::uint64_t>(number_in<Integer>(row, "callcount")) + 1);
}

void note_return(Table row, double now) {
  const auto called = number_in<double>(row, "calltime");
  // Zero means that no call is open, as for a function that was already running when profiling
  // began. A row holds one start time, so with calls at 10 and 12 in a recursion, the return at 15
  // adds 3 and the outer one adds nothing.
  if (called <= 0) return;
  row.raw_set("totaltime", number_in<double>(row, "totaltime") + (now - called));
  row.raw_set("calltime", 0);
}

std::string call_report(Table profiler) {
  const double whole = profiler["m_stopTime"].as<double>() - profiler["m_startTime"].as<double>();
  const Table rows = profiler.subtable("m_reports");
  sort_by_total_time(rows);

  std::string report = "Percent,TotalTime,AverageTime,CallCount,Function,Source,Line\n";
  for (const Value row : rows.elements()) {
    const auto calls = number_in<Integer>(row.as<Table>(), "callcount");
    // A row can exist without a call, made by a return or by onFuncReport; skipping it also avoids
    // a division by zero.
    if (calls <= 0) continue;
    const auto time = number_in<double>(row.as<Table>(), "totaltime");
    const double average = time / static_cast<double>(calls);
    const auto title = row["title"].as<Table>();
    // Looked up in the table at each use, so a script's replacement takes effect. The new name
    // stays in the title, while the row's key keeps the old one.
    if (average > 0) title.set("name", profiler["onFuncRealName"](profiler, title));
    report += fmt::format("{:6.2f},{:.3f},{:.3f},{},{}\n", whole > 0 ? time / whole * 100 : 0, time,
                          average, calls, title_text(title));
  }
  return report;
}

}  // namespace gf::profile
