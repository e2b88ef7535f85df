// Interface vertices come in final positions: screen pixels for overlays (ec_MatrixVP is then the pixel
// projection) or world positions for canvases drawn by a camera.
out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = ec_MatrixVP * vec4(a_Position, 1.0);
}
