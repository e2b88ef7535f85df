in vec2 v_UV;
uniform sampler2D _MainTex;

void main() {
    ec_FragColor = texture(_MainTex, v_UV);
}
