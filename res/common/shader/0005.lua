#version 100
// Vertex shader: textured vertices that are in clip space already, such as a full-screen quad's.

attribute highp vec3 position;
attribute highp vec2 texCoords;

varying mediump vec2 texCoordv;

void main() {
  gl_Position = vec4(position, 1.0);
  texCoordv = texCoords;
}
