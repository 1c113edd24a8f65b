#version 100
// Fragment shader: the horizontal half of a blur.

uniform sampler2D sampler;

varying mediump vec2 texCoordv;

// Between samples, as a fraction of the texture.
const mediump vec2 spacing = vec2(0.002, 0.0);

mediump vec4 pairAt(mediump float steps) {
  return texture2D(sampler, texCoordv - steps * spacing) +
         texture2D(sampler, texCoordv + steps * spacing);
}

void main() {
  gl_FragColor = 0.2 * texture2D(sampler, texCoordv) +
                 0.15 * pairAt(1.0) + 0.15 * pairAt(2.0) + 0.1 * pairAt(3.0);
}
