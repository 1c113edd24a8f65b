/*
 * Gives scripts the functions for images, fonts and sound. Each one finds the engine through the
 * script state and passes the arguments on to the project's Media or to the host's Speaker, after
 * filling in defaults and bounding sizes and volumes. Functions that may touch a file print the
 * waiting complaints before they return, when script code can run again.
 */
#include <algorithm>

#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/media/media.h"
#include "engine/media/speaker.h"

namespace gf::engine {
namespace {

using script::State;

using Color = std::optional<std::uint32_t>;
using Pixels = std::optional<double>;

constexpr double kFullVolume = 100;

// Within 0 to `most`, whatever the script has passed.
float bounded(std::optional<double> number, double most) {
  // An empty optional compares as less than any number, and NaN as not greater, so both give 0.
  return number > 0.0 ? static_cast<float>(std::min(*number, most)) : 0;
}

script::Results image_size(State state, std::optional<std::uint32_t> id) {
  Engine& engine = Engine::of(state);
  const std::optional<PixelSize> size = id ? engine.media().images.size({*id}) : std::nullopt;
  engine.print_complaints(state);
  // Two nils, so that a script always receives a width and a height.
  return size ? state.results(size->width, size->height) : state.results(script::nil, script::nil);
}

void add_image(State state, std::uint32_t id, std::optional<std::uint32_t> file) {
  Engine& engine = Engine::of(state);
  // Without a file the id stands for itself, which still has its file checked at once.
  engine.media().images.add({id}, {file.value_or(id)});
  engine.print_complaints(state);
}

void set_image_grid(State state, std::uint32_t id, Pixels left, Pixels top, Pixels right,
                    Pixels bottom) {
  const auto inset = [](Pixels pixels) { return bounded(pixels, 1e6); };
  Engine::of(state).media().images.set_grid({id},
                                            {inset(left), inset(top), inset(right), inset(bottom)});
}

// The fourth argument asks for distance-field glyphs, which stay sharp when the window is scaled.
// Ours do anyway: they are drawn at the size at which they appear.
void set_font_name(State state, int slot, std::optional<std::string> name, bool is_file) {
  Engine::of(state).media().fonts.name_slot(slot, {name.value_or(""), is_file});
}

void add_font_style(State state, Color top, Color bottom, Color shadow, Pixels shadow_offset,
                    Pixels outline) {
  Engine::of(state).media().fonts.add_style({
      .top_color = top.value_or(0),
      .bottom_color = bottom.value_or(top.value_or(0)),
      .shadow_color = shadow.value_or(0),
      .shadow_offset = bounded(shadow_offset, FontStyle::kMaxEffect),
      .outline = bounded(outline, FontStyle::kMaxEffect),
  });
}

void play(State state, std::uint32_t id, std::optional<int> times, bool loop,
          std::optional<double> percent) {
  Engine& engine = Engine::of(state);
  AssetFiles& files = engine.media().files;
  // Looked up even when there is no speaker, so that a missing sound is complained of in a silent
  // run too.
  const std::optional<std::filesystem::path> file = files.find("sound", {id});
  Speaker* speaker = engine.host().speaker();
  if (file && speaker != nullptr) {
    // From percent to the speaker's 0 to 1: 50 gives 0.5, 250 gives 1, -5 gives 0, and nil gives
    // full volume.
    const auto volume =
        static_cast<float>(bounded(percent.value_or(kFullVolume), kFullVolume) / kFullVolume);
    try {
      if (loop) {
        speaker->loop(*file, volume);
      } else {
        // No count, or one below 1, plays the sound once. A loop ignores the count.
        speaker->play(*file, std::max(1, times.value_or(1)), volume);
      }
    } catch (const std::runtime_error& error) {
      // A sound that cannot be played is a complaint, not an error in the script that asked for
      // it.
      files.complain("sound", {id}, *file, error.what());
    }
  }
  engine.print_complaints(state);
}

}  // namespace

void define_media_functions(const script::Library& engine) {
  engine.define("imageSize", image_size);
  engine.define("addImage", add_image);
  engine.define("setImageGrid", set_image_grid);
  engine.define("SetFontName", set_font_name);
  engine.define("addFntStyle", add_font_style);
  engine.define("Play", play);
}

}  // namespace gf::engine
