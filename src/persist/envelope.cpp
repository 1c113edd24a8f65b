/*
 * Frames an image body with a signature and version before it and a checksum after it, and takes
 * the frame off again once each of the three has been checked. Both directions rely on the same
 * kOverhead and checksum, so a change of layout has to touch both.
 */
#include "persist/envelope.h"

#include <zlib.h>

#include "persist/bytes.h"

namespace gf::persist {
namespace {

constexpr std::string_view kSignature = "GFIM";
constexpr std::uint8_t kVersion = 1;

using Checksum = std::uint32_t;
// 4 + 1 + 4 = 9 bytes, which is also the size of an image with an empty body.
constexpr std::size_t kOverhead = kSignature.size() + sizeof(kVersion) + sizeof(Checksum);

Checksum checksum(std::string_view bytes) {
  return static_cast<Checksum>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string seal(std::string_view body) {
  ByteWriter image;
  image.reserve(body.size() + kOverhead);
  image.raw(kSignature);
  image.fixed(kVersion);
  image.raw(body);
  image.fixed(checksum(image.view()));
  return image.take();
}

std::string_view unseal(std::string_view image) {
  if (image.size() < kOverhead || !image.starts_with(kSignature)) damaged("it is no image");
  ByteReader in(image.substr(kSignature.size()));
  const auto version = in.fixed<std::uint8_t>();
  const std::string_view body = in.raw(image.size() - kOverhead);
  // The sum covers signature, version and body. It is compared before the version is judged, so a
  // flipped version byte is reported as damage.
  if (in.fixed<Checksum>() != checksum(image.substr(0, image.size() - sizeof(Checksum)))) {
    damaged("its checksum is wrong");
  }
  if (version != kVersion) {
    script::fail("the image has format version {}, and this program reads {}", version, kVersion);
  }
  return body;
}

}  // namespace gf::persist
