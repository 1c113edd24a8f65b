#version 100
// Fragment shader: the texture tinted by the vertex colour.

precision mediump float;

uniform sampler2D sampler;

varying vec4 colorVarying;
varying vec2 texCoordv;

void main() {
  gl_FragColor = texture2D(sampler, texCoordv) * colorVarying;
}
