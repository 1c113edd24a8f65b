#include "engine/device/sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace gf::engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferSamples = 1024;
constexpr int kVoices = 32;
constexpr int kEndless = -1;
constexpr int kAllVoices = -1;
// Sounds are decoded whole, and a story has many spoken lines that are heard once.
constexpr std::size_t kSoundBudget = 32 << 20;

int to_mixer_volume(float volume) {
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

bool is_playing(const Mix_Chunk* sound) {
  for (int voice = 0; voice < kVoices; ++voice) {
    if (Mix_Playing(voice) != 0 && Mix_GetChunk(voice) == sound) return true;
  }
  return false;
}

}  // namespace

SoundDevice::~SoundDevice() {
  if (!audio_) return;
  SoundDevice::silence();
  Mix_CloseAudio();
  Mix_Quit();
}

void SoundDevice::play(const std::filesystem::path& file, int times, float volume) {
  if (!ensure_open()) return;
  Mix_Chunk* chunk = sound(file);
  const int idle = Mix_GroupAvailable(kAllVoices);
  const int voice = idle >= 0 ? idle : Mix_GroupOldest(kAllVoices);
  Mix_Volume(voice, to_mixer_volume(volume));
  Mix_PlayChannel(voice, chunk, times - 1);
}

// Loops are music, which is long: it is decoded as it plays.
void SoundDevice::loop(const std::filesystem::path& file, float volume) {
  if (!ensure_open()) return;
  // As a stream, so that its format is told by its content and not by the extension.
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(file.c_str(), "rb"), /*freesrc=*/1);
  if (music == nullptr) throw std::runtime_error(Mix_GetError());
  loop_ = {music, Mix_FreeMusic};
  Mix_VolumeMusic(to_mixer_volume(volume));
  if (Mix_PlayMusic(music, kEndless) != 0) throw std::runtime_error(Mix_GetError());
}

// The mixer stops whatever is freed.
void SoundDevice::silence() {
  loop_.reset();
  sounds_.clear();
  sound_bytes_ = 0;
}

bool SoundDevice::ensure_open() {
  if (!std::exchange(tried_, true)) {
    try {
      audio_.emplace(SDL_INIT_AUDIO);
    } catch (const std::runtime_error&) {
      return false;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferSamples) == 0) {
      Mix_AllocateChannels(kVoices);
    } else {
      audio_.reset();
    }
  }
  return audio_.has_value();
}

Mix_Chunk* SoundDevice::sound(const std::filesystem::path& file) {
  if (const auto found = sounds_.find(file); found != sounds_.end()) return found->second.get();
  if (sound_bytes_ > kSoundBudget) forget_idle_sounds();

  Sound loaded(Mix_LoadWAV(file.c_str()), Mix_FreeChunk);  // any format, in spite of its name
  if (!loaded) throw std::runtime_error(Mix_GetError());
  sound_bytes_ += loaded->alen;
  return sounds_.emplace(file, std::move(loaded)).first->second.get();
}

void SoundDevice::forget_idle_sounds() {
  std::erase_if(sounds_, [&](const auto& entry) {
    if (is_playing(entry.second.get())) return false;
    sound_bytes_ -= entry.second->alen;
    return true;
  });
}

}  // namespace gf::engine
