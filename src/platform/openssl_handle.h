#pragma once

#include <memory>
#include <string_view>

namespace gf::platform {

template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

// Owns an OpenSSL object: OpenSslHandle<EVP_PKEY, EVP_PKEY_free>.
template <typename T, auto Free>
using OpenSslHandle = std::unique_ptr<T, FreeWith<Free>>;

// OpenSSL takes bytes as unsigned char.
inline const unsigned char* as_bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
inline unsigned char* as_bytes(char* buffer) {
  return reinterpret_cast<unsigned char*>(buffer);
}

}  // namespace gf::platform
