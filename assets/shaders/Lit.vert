out vec3 v_Normal;
out vec3 v_WorldPos;
out vec2 v_UV;
out vec4 v_Color;

void main() {
    vec4 world = a_Instance * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    // The inverse transpose of a rotation-and-scale matrix, without inverting: scale the normal by the
    // inverse squared scale of each axis, then rotate and scale it like a direction.
    mat3 m = mat3(a_Instance);
    vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_Normal = normalize(m * (a_Normal * invScale2));
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = ec_MatrixVP * world;
}
