// c_button: the look of a button in five states. What a click does is up to the button's user.
#include "core/framework.h"
#include "ui/components/component.h"
#include "ui/components/library.h"

namespace gf::ui {
namespace {

using core::framework;
using script::Integer;
using script::State;
using script::Table;
using script::Value;

// The values of an instance's `state`. kNormal has no row in kLooks, so it takes img_normal and
// color_normal and plays no sound.
constexpr const char* kNormal = "n";
constexpr const char* kHover = "h";
constexpr const char* kPressed = "p";
constexpr const char* kToggled = "c";
constexpr const char* kDisabled = "d";

constexpr int kToggleClass = 1;
constexpr int kFullVolume = 100;

// The properties that hold a state's own look.
struct StateLook {
  const char* state;
  const char* image;
  const char* color;
  // Stays null for the toggled and disabled rows; own_look tests for that before it uses the name
  // as a key.
  const char* audio = nullptr;
};
constexpr StateLook kLooks[] = {
    {kHover, "img_hover", "color_hover", "audio_hover"},
    {kPressed, "img_press", "color_press", "audio_press"},
    {kToggled, "img_toggle", "color_toggle"},
    {kDisabled, "img_disable", "color_disable"},
};

// Nil when the state has none of its own.
Value own_look(Table self, Value state, const char* StateLook::*part) {
  for (const StateLook& look : kLooks) {
    if (state == look.state && look.*part != nullptr) return self[look.*part];
  }
  return self.state().value(script::nil);
}

Value part(Table self, const char* name) {
  return child_named(node_of(self), name);
}

// A width or height that is missing, zero or negative leaves that side of the node as it was: a
// size of 80 by 0 changes the width alone.
void size_to_image(Value node, Value image) {
  const script::Values size = framework(node.state())["imageSize"].call_for_all(image);
  if (size[0].value_or(0.0) > 0) node.set("width", size[0]);
  if (size[1].value_or(0.0) > 0) node.set("height", size[1]);
}

// Makes a method that puts an image on the named child and then fits the button's own node to it,
// not the child. The lambda keeps only the pointer, so child_name must outlive it, as a string
// literal does.
auto showing_in(const char* child_name) {
  return [child_name](Table self, Value image) {
    const Value child = part(self, child_name);
    if (!child) return;
    child.set("img", image);
    if (!self["customsize"]) size_to_image(node_of(self), image);
  };
}

// show_image has just hidden the mark, so it is made visible again here. It takes its image's size
// even under `customsize`, which guards the button's node only.
void show_toggle_mark(Table self) {
  const Value image = self["img_togEx"];
  const Value child = part(self, "img_ex");
  if (!image || !child) return;
  child.set("img", image);
  size_to_image(child, image);
  child.set("visible", true);
}

void show_press_animation(Table self) {
  const Value frames = self["frameList_press"];
  const Value child = part(self, "frameList");
  // An empty string counts as true in a script, so it needs a test of its own.
  if (!frames || frames == "" || !child) return;
  child.set("visible", true);
  call_method(self, "set_frameList", frames);
}

// Both overlays are hidden first, so that none is left over from the state before. They return
// only beside a state image: a toggled button without img_toggle shows img_normal and no mark,
// even if img_togEx is set.
void show_image(Table self, Value state) {
  for (const char* overlay : {"frameList", "img_ex"}) {
    if (const Value child = part(self, overlay)) child.set("visible", false);
  }
  const Value own = own_look(self, state, &StateLook::image);
  call_method(self, "set_img", own ? own : self["img_normal"]);
  if (own && state == kToggled) show_toggle_mark(self);
  if (own && state == kPressed) show_press_animation(self);
}

void show_text_color(Table self, Value state) {
  const Value own = own_look(self, state, &StateLook::color);
  call_method(self, "set_text_color", own ? own : self["color_normal"]);
}

void play_sound(Table self, Value state) {
  const Value sound = own_look(self, state, &StateLook::audio);
  if (sound) framework(self.state())["Play"](sound, 1, false, kFullVolume);
}

void write_label(Table self, const char* field, Value value) {
  if (const Value label = part(self, "text")) label.set(field, value);
}

void define_look(const script::Library& button) {
  button.define("setImage", show_image);
  button.define("setTextColor", show_text_color);
  button.define("playAudio", play_sound);
  button.define("set_img", showing_in("img"));
  button.define("set_frameList", showing_in("frameList"));
  button.define("set_text_color", [](Table self, Value color) {
    if (color) write_label(self, "color", color);
  });

  // Runs when `state` is written, through the class's __newindex, which has already stored the new
  // value; hence it is read back from the instance. Writing the same state again repeats all three
  // steps.
  button.define("set_state", [](Table self) {
    const Value state = self["state"];
    for (const char* step : {"setImage", "setTextColor", "playAudio"}) {
      call_method(self, step, state);
    }
  });
  button.define("set_text", [](Table self) {
    if (const Value text = self["text"]) write_label(self, "text", text);
  });
  button.define("set_textid", [](Table self) { write_label(self, "textid", self["textid"]); });
  button.define("set_img_normal", [](Table self) {
    if (const Value image = self["img_normal"]) call_method(self, "set_img", image);
  });
  button.define("set_img_togEx", [](Table self) { call_method(self, "setImage", kToggled); });
}

// The field `down` tells a click from a drag that ends on the button: it is 1 at a release when the
// press began on the button and the pointer has entered as often as it has left. The launcher's
// button has no counter, and takes every release for a click.
class PressCounter {
 public:
  explicit PressCounter(Edition edition) : counts_(edition == Edition::Library) {}

  bool counts() const { return counts_; }
  void reset(Table self) const {
    if (counts_) self.set("down", 1);
  }
  // A missing count is taken as 1. A press on the button gives 1, leaving it 0 and coming back 1,
  // so a release there is a click. A press begun elsewhere and dragged in gives 2, and its release
  // is not.
  void add(Table self, int step) const {
    if (counts_) self.set("down", Integer{self["down"].value_or(1)} + step);
  }
  bool is_click(Table self) const { return !counts_ || self["down"] == 1; }

 private:
  bool counts_;
};

// A toggled or disabled button keeps its look while the pointer passes, and an event whose target
// is another node changes no state.
bool follows_pointer(Table self, Value target) {
  const Value state = self["state"];
  return target == self["obj"] && state != kToggled && state != kDisabled;
}

// With a btn_class of 1, the first click takes the state from h through p to c. The second press
// leaves c, since mouseDown acts on hover alone, and its release gives h. A release that is no
// click turns pressed into hover and leaves toggled alone.
void release(Table self, bool is_click) {
  const Value state = self["state"];
  if (state == kPressed) {
    self.set("state", is_click && self["btn_class"] == kToggleClass ? kToggled : kHover);
  } else if (state == kToggled && is_click) {
    self.set("state", kHover);
  }
}

void define_pointer_hooks(const script::Library& button, PressCounter counter) {
  button.define("rollOver", [counter](State state, Table self, Value target) {
    // Counted before the target is checked, here and in rollOut, so that entering and leaving are
    // counted by the same rule.
    counter.add(self, 1);
    if (!follows_pointer(self, target)) return;
    self.set("state", counter.counts() && pointer_is_held(state) ? kPressed : kHover);
  });
  button.define("rollOut", [counter](Table self, Value target) {
    counter.add(self, -1);
    if (follows_pointer(self, target)) self.set("state", kNormal);
  });
  button.define("mouseDown", [counter](Table self) {
    if (self["state"] == kHover) self.set("state", kPressed);
    counter.reset(self);
  });
  button.define("mouseUp", [counter](Table self) { release(self, counter.is_click(self)); });
  if (!counter.counts()) return;
  button.define("update", [counter](State state, Table self) {
    // With the pointer up, the count returns to 1, which undoes the 2 that a plain hover gives. A
    // pressed button is left out, so that its count is still there when mouseUp judges the
    // release.
    if (!pointer_is_held(state) && self["state"] != kPressed) counter.reset(self);
  });
}

// Unlike enable and disable, these also switch the node's mouse input, and they write the state
// whatever it was: setButtonEnable turns a toggled button back to normal.
auto switching_to(bool enabled) {
  return [enabled](Table self) {
    self.set("state", enabled ? kNormal : kDisabled);
    node_of(self).set("mouseEnabled", enabled);
  };
}

void define_enabling(const script::Library& button) {
  button.define("enable", [](Table self) {
    if (self["state"] == kDisabled) self.set("state", kNormal);
  });
  button.define("disable", [](Table self) {
    if (self["state"] != kDisabled) self.set("state", kDisabled);
  });
  button.define("setButtonEnable", switching_to(true));
  button.define("setButtonUnable", switching_to(false));
}

std::vector<Property> properties() {
  using P = Property;
  return {{"text", "string", "string"}, P::choice("btn_class", {"普通", "单选框"}),
          P::flag("customsize"),        P::image("img_normal"),
          P::color("color_normal"),     P::image("img_hover"),
          P::color("color_hover"),      P::audio("audio_hover"),
          P::image("img_press"),        P::image("frameList_press"),
          P::color("color_press"),      P::audio("audio_press"),
          P::image("img_disable"),      P::color("color_disable"),
          P::image("img_toggle"),       P::color("color_toggle"),
          P::image("img_togEx")};
}

}  // namespace

Table open_button(State state, Edition edition) {
  const char* name = edition == Edition::Library ? "c_button" : "launcher/c_button";
  const script::Library button = make_class(state, name, properties());
  // The hooks capture copies of the counter, so they do not depend on this local after the call
  // returns.
  const PressCounter counter(edition);
  button.define("init", [counter](Table self) {
    self.set("state", kNormal);
    call_method(self, "setImage", kNormal);
    counter.reset(self);
  });
  button.define("click", [] {});
  define_look(button);
  define_pointer_hooks(button, counter);
  define_enabling(button);
  return button.table();
}

}  // namespace gf::ui
