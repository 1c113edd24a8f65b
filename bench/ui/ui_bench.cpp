/*
 * Registers two ratios and two figures from ui/ui.lua. Each ratio runs one function at a large and
 * a small size, so it shows whether the cost stays nearly flat as the content grows.
 */
#include "harness/targets.h"

namespace gf::bench {
namespace {

constexpr const char* kScript = "ui/ui.lua";

const Ratio kIdleFrame("ui: idle frame with 10,000 plain nodes / with 100",
                       script_measurement(kScript, "idle_frame", 10'000),
                       script_measurement(kScript, "idle_frame", 100), 1.5);
const Ratio kScrollStep("ui: scroll step in a pool of 1,000,000 items / of 100",
                        script_measurement(kScript, "scroll_step", 1'000'000),
                        script_measurement(kScript, "scroll_step", 100), 1.2);
// The script returns the quotient itself, and 1.05 allows a growth of 5%.
const Figure kAddAndRemove("ui: memory after 10,000 rounds of addUI and removeUI / after 2,000",
                           script_figure(kScript, "add_and_remove", 10'000), 1.05);
const Figure kWithoutEvents("ui: the same without events, which force collections",
                            script_figure(kScript, "add_and_remove_silently", 10'000), 1.05);

}  // namespace
}  // namespace gf::bench
