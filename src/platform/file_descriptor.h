/*
 * Closes a descriptor when its owner goes away; ownership can be moved but not copied.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace gf::platform {

// Owns a POSIX file descriptor; a negative one is none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  // The source is left with -1, so its destructor closes nothing.
  FileDescriptor(FileDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  // The old descriptor ends up in the parameter, whose destructor closes it.
  FileDescriptor& operator=(FileDescriptor other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~FileDescriptor() {
    if (*this) ::close(descriptor_);
  }

  explicit operator bool() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

}  // namespace gf::platform
