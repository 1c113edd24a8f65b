#pragma once

#include <span>

#include "engine/draw/draw_list.h"
#include "engine/draw/gl_object.h"
#include "engine/media/asset_files.h"

namespace gf::engine {

// The framework's shaders. A project replaces one by having a file of the same id.
namespace shaders {

inline constexpr ResourceId kProjectedVertices{0xd8000001};
inline constexpr ResourceId kTint{0xd8000002};      // needs kProjectedVertices
inline constexpr ResourceId kAddColor{0xd8000003};  // needs kProjectedVertices
inline constexpr ResourceId kGreyscale{0xd8000004};
inline constexpr ResourceId kClipSpaceVertices{0xd8000005};
inline constexpr ResourceId kHorizontalBlur{0xd8000006};
inline constexpr ResourceId kVerticalBlur{0xd8000007};

}  // namespace shaders

class ShaderProgram {
 public:
  // Throws std::runtime_error with the file and the compiler's words.
  ShaderProgram(AssetFiles& files, ResourceId vertex_shader, ResourceId fragment_shader);

  // Only the two-dimensional part of each matrix can be set.
  void use(const Transform& projection, const Transform& view) const;

 private:
  GlObject object_;
};

// Vertices in the driver's memory, as the input of any ShaderProgram.
class VertexBuffer {
 public:
  VertexBuffer();

  void fill(std::span<const Vertex> vertices);
  // Of the buffer that was filled last.
  void draw_triangles(std::size_t first, std::size_t count) const;

 private:
  GlObject object_;
};

}  // namespace gf::engine
