// Four-corner gradient: bilinear between the corner colours over the image's texture coordinates (0, 0) at
// the bottom left to (1, 1) at the top right. A dither of half an 8-bit step keeps wide, slow skies from
// banding on phone screens; its noise is a cheap hash of the pixel position (two fract() calls, no sin()).
// TEXTURED when drawn with a texture other than white.
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _TopLeftColor;
uniform vec4 _TopRightColor;
uniform vec4 _BottomLeftColor;
uniform vec4 _BottomRightColor;

float Dither(vec2 pixel) {
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))) - 0.5;
}

void main() {
    vec2 uv = clamp(v_UV, 0.0, 1.0);
    vec4 bottom = mix(_BottomLeftColor, _BottomRightColor, uv.x);
    vec4 top = mix(_TopLeftColor, _TopRightColor, uv.x);
    vec4 c = mix(bottom, top, uv.y) * _Color * v_Color;
#ifdef TEXTURED
    c *= texture(_MainTex, v_UV);
#endif
    c.rgb += Dither(gl_FragCoord.xy) / 255.0;
    ec_FragColor = c;
}
