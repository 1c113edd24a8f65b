// The module "pointer" for test scripts. Each function injects input and runs the frame that
// delivers it. Positions are the stage's: (0, 0) at the bottom left, y upward.
//
//   pointer.move(x, y)  pointer.move_onto(node)  pointer.press()  pointer.release()
//   pointer.click(node)  pointer.wheel_up()  pointer.wheel_down()  pointer.leave()
//   pointer.centre(node) answers x and y
#include "engine/nodes/node_object.h"
#include "support/script_fixture.h"

namespace gf::testing {
namespace {

using engine::Point;
using engine::Pointer;
using script::Value;

Point centre_of(Value object) {
  const engine::NodePtr node = engine::NodeObject(object).shared();
  return node->to_stage().apply({node->width() / 2, node->height() / 2});
}

script::Table open_pointer(script::State owner, TestHost& test) {
  const auto inject = [&test](auto input, auto... args) {
    (test.host.session().engine().pointer().*input)(args...);
    test.host.run_frame();
  };

  const script::Library library(owner.table(), "pointer");
  library.define("move", [=](double x, double y) { inject(&Pointer::move_to, Point{x, y}); });
  library.define("move_onto", [=](Value node) { inject(&Pointer::move_to, centre_of(node)); });
  library.define("press", [=] { inject(&Pointer::press); });
  library.define("release", [=] { inject(&Pointer::release); });
  library.define("wheel_up", [=] { inject(&Pointer::wheel_up); });
  library.define("wheel_down", [=] { inject(&Pointer::wheel_down); });
  library.define("leave", [=] { inject(&Pointer::leave); });
  library.define("click", [=](Value node) {
    inject(&Pointer::move_to, centre_of(node));
    inject(&Pointer::press);
    inject(&Pointer::release);
  });
  library.define("centre", [](Value node) {
    const Point centre = centre_of(node);
    return std::pair(centre.x, centre.y);
  });
  return library.table();
}

const ScriptFixture kPointer("pointer", open_pointer);

}  // namespace
}  // namespace gf::testing
