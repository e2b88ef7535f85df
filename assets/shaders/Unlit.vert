out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = ec_MatrixVP * (a_Instance * vec4(a_Position, 1.0));
}
