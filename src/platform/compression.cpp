#include "platform/compression.h"

#include <zstd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace gf::platform {
namespace {

// A few hostile bytes can describe terabytes.
constexpr std::size_t kMaxSize = std::size_t{1} << 30;

}  // namespace

std::string compress(std::string_view bytes) {
  if (bytes.size() > kMaxSize) throw std::length_error("cannot compress more than 1 GiB");
  const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(),
                                                                     ZSTD_freeCCtx);
  if (!context) throw std::bad_alloc();
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);

  std::string frame(ZSTD_compressBound(bytes.size()), '\0');
  const std::size_t size =
      ZSTD_compress2(context.get(), frame.data(), frame.size(), bytes.data(), bytes.size());
  if (ZSTD_isError(size) != 0) throw std::runtime_error(ZSTD_getErrorName(size));
  frame.resize(size);
  return frame;
}

std::optional<std::string> decompress(std::string_view bytes) {
  const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(),
                                                                     ZSTD_freeDCtx);
  if (!context) throw std::bad_alloc();

  // The size in the frame's header may be damaged too, so the output grows with what really comes.
  std::string plain;
  ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
  ZSTD_outBuffer output{nullptr, 0, 0};
  while (output.pos == output.size && plain.size() <= kMaxSize) {
    plain.resize(std::min(2 * plain.size() + 4 * bytes.size() + 1, kMaxSize + 1));
    output = {plain.data(), plain.size(), output.pos};
    const std::size_t remaining = ZSTD_decompressStream(context.get(), &output, &input);
    if (ZSTD_isError(remaining) != 0) break;
    if (remaining == 0) {
      if (input.pos != input.size) break;
      plain.resize(output.pos);
      return plain;
    }
  }
  return std::nullopt;
}

}  // namespace gf::platform
