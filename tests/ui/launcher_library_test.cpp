/*
 * Runs one script in a host on the loader folder instead of the default test project, and compares
 * component metatables with the launcher's modules by identity.
 */
#include <gtest/gtest.h>

#include "support/locations.h"
#include "support/test_host.h"

namespace gf::testing {
namespace {

TEST(LauncherLibrary, PrefabsGetTheLaunchersComponents) {
  TestHost test(source_dir() / "loader");
  // The script's asserts carry the checks; an exception leaving run_script() fails the test.
  EXPECT_NO_THROW(test.run_script(R"(
    local GF = require "gf"
    local view, slider = GF.loadUI("v_scrollview").c_scrollview, GF.loadUI("v_slider").c_slider
    assert(getmetatable(view) == require "launcher/c_scrollview")
    assert(getmetatable(slider) == require "launcher/c_slider")
    local button = view.slider_bt.c_button
    assert(getmetatable(button) == require "launcher/c_button")
    assert(button.color_normal == 0 and button.img_hover == 0x56220081)
  )"));
}

}  // namespace
}  // namespace gf::testing
