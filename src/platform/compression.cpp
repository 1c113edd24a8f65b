#include "platform/compression.h"

#include <zstd.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <memory>
#include <stdexcept>

namespace gf::platform {
namespace {

using DecompressionContext = std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)>;

DecompressionContext decompression_context(std::size_t limit) {
  DecompressionContext context(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!context) throw std::bad_alloc();
  // The window is allocated as the frame asks. No honest frame asks for more than its output, so
  // a window past the limit is refused too, and so is one past zstd's own default bound (128 MiB);
  // the least window that zstd knows is 1 KiB.
  constexpr int kSmallestWindowLog = 10;
  constexpr int kLargestWindowLog = 27;
  const int window_log =
      std::clamp(static_cast<int>(std::bit_width(limit)), kSmallestWindowLog, kLargestWindowLog);
  ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, window_log);
  return context;
}

// A frame that states its size, as compress() writes it: into one buffer of exactly that size.
std::optional<std::string> decompress_stated(ZSTD_DCtx* context, std::string_view bytes,
                                             std::size_t size) {
  std::string plain(size, '\0');
  const std::size_t written =
      ZSTD_decompressDCtx(context, plain.data(), plain.size(), bytes.data(), bytes.size());
  if (ZSTD_isError(written) != 0 || written != size) return std::nullopt;
  return plain;
}

// The output is made in pieces as it really comes, so that it never takes more than the limit and
// a piece, and is joined once it is whole.
std::optional<std::string> decompress_unstated(ZSTD_DCtx* context, std::string_view bytes,
                                               std::size_t limit) {
  constexpr std::size_t kPieceSize = std::size_t{1} << 20;
  std::deque<std::string> pieces;
  std::size_t total = 0;
  ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
  for (std::size_t remaining = 1; remaining != 0;) {
    if (total > limit) return std::nullopt;
    std::string& piece = pieces.emplace_back(kPieceSize, '\0');
    ZSTD_outBuffer output{piece.data(), piece.size(), 0};
    remaining = ZSTD_decompressStream(context, &output, &input);
    if (ZSTD_isError(remaining) != 0) return std::nullopt;
    // Room was left, so all the input was taken: a frame that is not done was cut short.
    if (remaining != 0 && output.pos < output.size) return std::nullopt;
    piece.resize(output.pos);
    total += output.pos;
  }
  if (total > limit) return std::nullopt;
  std::string plain;
  plain.reserve(total);
  for (; !pieces.empty(); pieces.pop_front()) plain += pieces.front();
  return plain;
}

}  // namespace

std::string compress(std::string_view bytes) {
  if (bytes.size() > kMaxPlainSize) throw std::length_error("cannot compress more than 1 GiB");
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

std::optional<std::string> decompress(std::string_view bytes, std::size_t limit) {
  limit = std::min(limit, kMaxPlainSize);
  // One frame and nothing after it; its header is read before anything is allocated for it.
  if (ZSTD_findFrameCompressedSize(bytes.data(), bytes.size()) != bytes.size()) {
    return std::nullopt;
  }
  const unsigned long long stated = ZSTD_getFrameContentSize(bytes.data(), bytes.size());
  if (stated == ZSTD_CONTENTSIZE_ERROR) return std::nullopt;
  if (stated != ZSTD_CONTENTSIZE_UNKNOWN && stated > limit) return std::nullopt;

  const DecompressionContext context = decompression_context(limit);
  return stated == ZSTD_CONTENTSIZE_UNKNOWN
             ? decompress_unstated(context.get(), bytes, limit)
             : decompress_stated(context.get(), bytes, static_cast<std::size_t>(stated));
}

}  // namespace gf::platform
