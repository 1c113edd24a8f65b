// Lists in an item pool as a player scrolls them, with the wheel and by dragging: whatever the
// count against the pool's rows and the window's height, every item can be brought into the
// window, and no row past the count shows.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/player.h"

namespace gf::testing {
namespace {

using engine::Bitmap;

// The window's top edge on the stage, and how far apart its rows are.
constexpr double kTop = 700;
constexpr double kLeft = 440;
constexpr double kRight = 840;
constexpr int kRow = 60;
constexpr int kGap = 10;
constexpr double kNotch = 10;  // the prefab's Sensitivity
constexpr double kDrag = 120;  // less than any window less a row, so that no item is passed by

// A list of `items` in a pool of `pool` nodes, `across` to a row, shown in a window `window` high.
constexpr std::string_view kList = R"(
local GF = require "gf"
local list = GF.loadUI("v_scrollview")
GF.Stage().addChild(list)
list.anchor, list.left, list.right, list.top, list.bottom = 0, LEFT, RIGHT, TOP, TOP - WINDOW
shop = list.c_scrollview
shop.type = 1
shop.content.width = RIGHT - LEFT
for _ = 1, POOL do
  local row = GF.TextQuad()
  row.width, row.height = (RIGHT - LEFT) / ACROSS, ROW
  shop.content.addChild(row)
end
local layout = setmetatable({}, require "c_layout")
shop.content.c_layout = layout
layout.direction, layout.constraint, layout.Count, layout.RowSpace, layout.ColSpace = 1, 1, ACROSS, 0, GAP
layout.containVisible = true
shop.content.c_perfectsize = setmetatable({}, require "c_perfectsize")
shop.content.c_perfectsize.height = true
shop:setDataFun(function(row, item) row.text = "Item " .. item end)
shop:setDisvisibleFun(function(row) row.visible = false end)
shop:setDataNum(ITEMS)
shop:initUI()

-- What the player sees. Distances are measured down from the window's top edge.
seen = {}

function list_height()
  local rows = math.ceil(shop._dataNum / ACROSS)
  return math.max(0, rows * ROW + (rows - 1) * GAP)
end

function last_place()
  return math.max(0, list_height() - WINDOW)
end

-- The rows that show in the window, each of its item and none past the count; the first and the
-- last edge that they show; and how far the window stands below the top of item 1.
function look()
  local y, first, last, place = shop.content.y, math.huge, -math.huge, nil
  for _, entry in ipairs(shop.allChild) do
    local row, item = entry[1], entry._index
    local from = -row.y - y
    local to = from + row.height
    place = place or (item - 1) // ACROSS * (ROW + GAP) - from
    if row.visible and from < WINDOW and to > 0 then
      assert(item <= shop._dataNum, ("item %d shows in a list of %d"):format(item, shop._dataNum))
      assert(row.text == "Item " .. item, ("the row of item %d says %s"):format(item, row.text))
      first, last = math.min(first, from), math.max(last, to)
      if from >= 0 and to <= WINDOW then seen[item] = true end
    end
  end
  return first, last, place
end

local function near(a, b)
  return math.abs(a - b) < 0.5
end

function expect_place(expected, what)
  local _, _, place = look()
  assert(near(place, expected), ("%s: the window stands at %g, not %g"):format(what, place, expected))
end

-- The window is at the list's top or bottom, and unless `partly`, every item was seen whole since
-- the last call.
function check_reached(edge, partly)
  local first, last, place = look()
  for item = 1, partly and 0 or shop._dataNum do
    assert(seen[item], ("item %d never came into the window"):format(item))
  end
  seen = {}
  look()
  local expected = edge == "top" and 0 or last_place()
  assert(near(place, expected), ("at the %s: the window stands at %g, not %g"):format(edge, place, expected))
  if shop._dataNum == 0 then return end
  -- At its own edge the list meets the window; at the other edge the window may stand in a gap.
  local bottom = math.min(WINDOW, list_height())
  local top_slack, bottom_slack = edge == "top" and 0 or GAP, edge == "top" and GAP or 0
  assert(first < top_slack + 0.5, "an empty band at the window's top: " .. first)
  assert(last > bottom - bottom_slack - 0.5, "an empty band at its bottom: " .. last)
end

function expect_moved(by, what)
  expected = math.max(0, math.min(expected + by, last_place()))
  expect_place(expected, what)
end

-- The list's count changes as a shop's does, and the window stays where it was if it can.
function change_count(items)
  local _, _, before = look()
  shop:setDataNum(items)
  shop:updateUI()
  expected = math.min(before, last_place())
end
)";

struct List {
  int items;
  int pool;
  int window;
  int across = 1;

  double height(int count) const {
    const int rows = (count + across - 1) / across;
    return std::max(0, rows * kRow + (rows - 1) * kGap);
  }
  std::string label() const {
    return fmt::format("{} items in {} nodes, {} to a row, window {}", items, pool, across, window);
  }
};

struct ListPlayer : Player {
  ListPlayer(const TempDir& dir, const List& shown)
      : Player(dir.write_project(
            "shop", fmt::format("ITEMS, POOL, WINDOW, ACROSS = {}, {}, {}, {}\n"
                                "LEFT, RIGHT, TOP, ROW, GAP = {}, {}, {}, {}, {}\n{}",
                                shown.items, shown.pool, shown.window, shown.across, kLeft, kRight,
                                kTop, kRow, kGap, kList))),
        list(shown) {
    move(inside());
  }

  engine::Point inside() const { return {(kLeft + kRight) / 2, kTop - 20}; }

  // Each look checks what the window shows, and notes the items seen whole.
  double place() {
    double found = 0;
    game.run([&](script::State state) {
      found = state.load("return select(3, look())", "=test")().as<double>();
    });
    return found;
  }
  void wheel_down_for(double distance) {
    for (double done = 0; done < distance + kNotch; done += kNotch) {
      wheel_down();
      place();
    }
  }
  // In drags of kDrag, until the window has moved that far or moves no more: toward the end for a
  // positive distance, with the pointer going up. The pool may take less than a whole drag.
  void drag_by(double distance) {
    const double sign = distance < 0 ? -1 : 1;
    const engine::Point from = sign < 0 ? inside() : engine::Point{inside().x, inside().y - kDrag};
    const double goal = place() + distance;
    for (double now = place(), was = -1; sign * (goal - now) > 0.5 && now != was;) {
      drag(from, sign * 15, sign * (kDrag - 15));
      was = std::exchange(now, place());
    }
  }

  // Down to the end with the wheel, and back to the top by dragging.
  void scroll_through(int count) {
    const double overhang = std::max(0.0, list.height(count) - list.window);
    wheel_down_for(overhang);
    check("check_reached('bottom')");
    expect_drawn(count);
    drag_by(-overhang - kDrag);
    check("check_reached('top')");
    expect_drawn(count);
  }

  // Each band of the window as high as a row shows a row while the list reaches it; below the list
  // the window is empty.
  void expect_drawn(int count) {
    const Bitmap shown = picture();
    const double bottom = kTop - list.window;
    const double list_bottom = kTop - std::min<double>(list.window, list.height(count));
    for (double top = kTop; top - kRow >= list_bottom; top -= kRow) {
      EXPECT_TRUE(shows_any(shown, {kLeft, top - kRow, kRight, top}, is_light))
          << "band at " << top;
    }
    if (list_bottom > bottom) {
      EXPECT_FALSE(shows_any(shown, {kLeft, bottom, kRight, list_bottom - 1}, is_light))
          << "below the list";
    }
  }

  List list;
};

// Runs each case apart, so that one that raises still lets the others run.
template <typename Case, typename Body>
void for_each_case(std::initializer_list<Case> cases, Body body) {
  for (const Case& one : cases) {
    SCOPED_TRACE(one.list.label());
    try {
      const TempDir dir;
      ListPlayer player(dir, one.list);
      body(player, one);
      EXPECT_EQ(player.game.errors, std::vector<std::string>{});
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

struct Reach {
  List list;
};

TEST(ItemListSeen, EveryItemComesIntoTheWindowWhateverTheCountAgainstThePool) {
  for_each_case<Reach>({{{8, 9, 350}},
                        {{8, 10, 350}},
                        {{8, 12, 350}},
                        {{11, 12, 350}},
                        {{12, 9, 350}},
                        {{30, 9, 350}},
                        {{5, 9, 350}},
                        {{8, 9, 200}},
                        {{9, 7, 350}},
                        {{14, 9, 443}},
                        {{3, 9, 443}},
                        {{0, 9, 443}},
                        {{20, 27, 350, 3}},
                        {{25, 27, 350, 3}},
                        {{7, 27, 350, 3}}},
                       [](ListPlayer& player, const Reach& one) {
                         player.check("expect_place(0, 'at the start')");
                         player.scroll_through(one.list.items);
                       });
}

// The list is scrolled down by `scrolled` pixels, then its count changes to `items`.
struct Change {
  List list;
  double scrolled;
  int items;
};

constexpr double kToTheEnd = -1;
constexpr double kToTheTop = 1e5;

TEST(ItemListSeen, AListWhoseCountChangesComesBackInRangeAndReachesEveryItem) {
  for_each_case<Change>(
      {{{40, 9, 443}, 1650, 3},
       {{40, 9, 443}, 1650, 0},
       {{40, 9, 443}, 1650, 30},
       {{40, 9, 443}, 1650, 36},
       {{14, 9, 443}, kToTheEnd, 8},
       {{14, 9, 443}, kToTheEnd, 13},
       {{14, 9, 443}, kToTheEnd, 40},
       {{8, 9, 350}, kToTheEnd, 7},
       {{30, 27, 350, 3}, kToTheEnd, 29},
       {{30, 27, 350, 3}, kToTheEnd, 27},
       {{60, 27, 350, 3}, 900, 20},
       {{20, 9, 350}, 300, 15}},
      [](ListPlayer& player, const Change& one) {
        const double overhang = std::max(0.0, one.list.height(one.list.items) - one.list.window);
        player.drag_by(one.scrolled == kToTheEnd ? overhang + kDrag : one.scrolled);
        player.check(fmt::format("change_count({})", one.items));
        player.move(player.inside());
        player.check("expect_place(expected, 'after the change')");
        player.expect_drawn(one.items);

        // A notch each way moves by a notch, as far as the list goes.
        player.wheel_down();
        player.check("expect_moved(10, 'a notch down')");
        player.wheel_up();
        player.check("expect_moved(-10, 'a notch up')");
        player.drag_by(-kToTheTop);
        player.check("check_reached('top', true)");
        player.scroll_through(one.items);
      });
}

}  // namespace
}  // namespace gf::testing
