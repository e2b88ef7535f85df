// TEXTURED when the quad samples a texture other than white (untextured panels and dims skip the fetch).
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;

void main() {
    vec4 c = _Color * v_Color;
#ifdef TEXTURED
    c *= texture(_MainTex, v_UV);
#endif
    ec_FragColor = c;
}
