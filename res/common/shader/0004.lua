#version 100
// Fragment shader: the texture in shades of grey.

uniform sampler2D sampler;

varying mediump vec2 texCoordv;

// ITU-R BT.709
const mediump vec3 lumaWeights = vec3(0.2126, 0.7152, 0.0722);

void main() {
  mediump vec4 texel = texture2D(sampler, texCoordv);
  gl_FragColor = vec4(vec3(dot(texel.rgb, lumaWeights)), texel.a);
}
