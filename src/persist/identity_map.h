#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gf::persist {

// Numbers addresses in the order they are added. Writing an image is mostly look-ups in here, so it
// is one flat array rather than a std::unordered_map with its node for each entry.
class IdentityMap {
 public:
  std::optional<std::uint32_t> find(const void* address) const {
    const Entry& entry = entries_[place_of(address)];
    return entry.address == nullptr ? std::nullopt : std::optional(entry.number);
  }

  // For an address that is not there yet.
  std::uint32_t add(const void* address) {
    if (size_ >= entries_.size() / 2) grow();
    entries_[place_of(address)] = {address, size_};
    return size_++;
  }

  std::uint32_t size() const { return size_; }

 private:
  struct Entry {
    const void* address = nullptr;
    std::uint32_t number = 0;
  };

  std::size_t place_of(const void* address) const {
    constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
    std::size_t place = (reinterpret_cast<std::uintptr_t>(address) * kGoldenRatio) >> (64 - bits_);
    while (entries_[place].address != nullptr && entries_[place].address != address) {
      place = (place + 1) & (entries_.size() - 1);
    }
    return place;
  }

  void grow() {
    std::vector<Entry> old(std::size_t{1} << ++bits_);
    old.swap(entries_);
    for (const Entry& entry : old) {
      if (entry.address != nullptr) entries_[place_of(entry.address)] = entry;
    }
  }

  int bits_ = 6;
  std::uint32_t size_ = 0;
  std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << bits_);
};

}  // namespace gf::persist
