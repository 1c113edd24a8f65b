/*
 * Builds GL programs from pairs of shader files and feeds them vertices from a driver-side buffer.
 * One attribute table serves both sides: the program binds its names to fixed locations, and the
 * buffer describes its data at the same locations, so either can be changed without the other.
 * Drawing relies on state left in the GL context by use and fill.
 */
#include "engine/draw/shader_program.h"

#include <GLES2/gl2.h>
#include <fmt/core.h>

#include <cstddef>
#include <stdexcept>

#include "platform/files.h"

namespace gf::engine {
namespace {

struct Attribute {
  GLuint location;
  const char* name;
  GLint size;
  GLenum type;
  std::size_t offset;
};

// The names must match the inputs declared in the vertex shaders, and the types and sizes must
// match the fields of Vertex.
constexpr Attribute kAttributes[] = {
    {0, "position", 2, GL_FLOAT, offsetof(Vertex, x)},
    {1, "texCoords", 2, GL_FLOAT, offsetof(Vertex, u)},
    {2, "color", 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)},
};

// Shaders and programs are asked how their building went in the same way.
void check_built(GLuint name, GLenum step, decltype(&glGetShaderiv) query,
                 decltype(&glGetShaderInfoLog) read_log, const std::string& subject) {
  GLint succeeded = GL_FALSE;
  query(name, step, &succeeded);
  if (succeeded == GL_TRUE) return;
  // A longer log is cut to fit, with its closing zero.
  char log[2048] = "";
  read_log(name, sizeof log, nullptr, log);
  throw std::runtime_error(fmt::format("{}: {}", subject, log));
}

void attach_shader(GLuint program, GLenum stage, AssetFiles& files, ResourceId id) {
  const std::optional<std::filesystem::path> file = files.find("shader", id);
  if (!file) throw std::runtime_error(fmt::format("shader {:#010x} is missing", id.bits));
  const std::string source = platform::read_file(*file).value_or("");

  // Deleted when this function ends, even by an exception. Once attached, GL only marks it, and
  // keeps it until the program lets go.
  const GlObject shader(glCreateShader(stage), glDeleteShader);
  const char* text = source.c_str();
  glShaderSource(shader.name(), 1, &text, nullptr);
  glCompileShader(shader.name());
  check_built(shader.name(), GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
              fmt::format("shader {:#010x} ({})", id.bits, file->string()));
  glAttachShader(program, shader.name());
}

void set_matrix(GLuint program, const char* name, const Transform& map) {
  const auto f = [](double number) { return static_cast<float>(number); };
  // GL takes columns, so each row here is one column: x becomes xx * x + xy * y + dx. OpenGL ES 2
  // cannot transpose on upload, hence GL_FALSE.
  const float columns[4][4] = {{f(map.xx), f(map.yx), 0, 0},
                               {f(map.xy), f(map.yy), 0, 0},
                               {0, 0, 1, 0},
                               {f(map.dx), f(map.dy), 0, 1}};
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, columns[0]);
}

}  // namespace

ShaderProgram::ShaderProgram(AssetFiles& files, ResourceId vertex_shader,
                             ResourceId fragment_shader)
    : object_(glCreateProgram(), glDeleteProgram) {
  // object_ is complete by now, so the program is deleted if anything below throws.
  const GLuint program = object_.name();
  attach_shader(program, GL_VERTEX_SHADER, files, vertex_shader);
  attach_shader(program, GL_FRAGMENT_SHADER, files, fragment_shader);
  // Locations take effect at the next link, so they are bound before it.
  for (const Attribute& each : kAttributes) glBindAttribLocation(program, each.location, each.name);
  glLinkProgram(program);
  check_built(
      program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
      fmt::format("shaders {:#010x} and {:#010x}", vertex_shader.bits, fragment_shader.bits));
}

void ShaderProgram::use(const Transform& projection, const Transform& view) const {
  // Uniforms are written to the program in use, so this comes first.
  glUseProgram(object_.name());
  set_matrix(object_.name(), "proj", projection);
  set_matrix(object_.name(), "view", view);
  // The sampler reads texture unit 0.
  glUniform1i(glGetUniformLocation(object_.name(), "sampler"), 0);
}

VertexBuffer::VertexBuffer() : object_(glGenBuffers, glDeleteBuffers) {}

void VertexBuffer::fill(std::span<const Vertex> vertices) {
  // glVertexAttribPointer below records whichever buffer is bound, and takes its last argument as
  // a byte offset into it.
  glBindBuffer(GL_ARRAY_BUFFER, object_.name());
  // GL copies the vertices, so the caller's span need not outlive the call.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  for (const Attribute& each : kAttributes) {
    // Colour bytes reach the shader as fractions, 255 as 1.0; floats go as they are.
    const GLboolean is_fraction = each.type == GL_UNSIGNED_BYTE;
    glEnableVertexAttribArray(each.location);
    glVertexAttribPointer(each.location, each.size, each.type, is_fraction, sizeof(Vertex),
                          reinterpret_cast<const void*>(each.offset));
  }
}

void VertexBuffer::draw_triangles(std::size_t first, std::size_t count) const {
  // Both numbers count vertices, not triangles.
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace gf::engine
