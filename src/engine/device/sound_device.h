#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/device/sdl_subsystem.h"
#include "engine/media/speaker.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace gf::engine {

// The machine's sound output, opened by the first sound. Where there is none, nothing is played.
class SoundDevice : public Speaker {
 public:
  ~SoundDevice() override;

  void play(const std::filesystem::path& file, int times, float volume) override;
  void loop(const std::filesystem::path& file, float volume) override;
  void silence() override;

 private:
  using Sound = std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>;

  bool ensure_open();
  Mix_Chunk* sound(const std::filesystem::path& file);
  void forget_idle_sounds();

  bool tried_ = false;
  std::optional<SdlSubsystem> audio_;  // set while the device is open
  std::map<std::filesystem::path, Sound> sounds_;
  std::size_t sound_bytes_ = 0;
  std::unique_ptr<_Mix_Music, void (*)(_Mix_Music*)> loop_{nullptr, nullptr};
};

}  // namespace gf::engine
