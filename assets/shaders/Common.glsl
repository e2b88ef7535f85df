// Put in front of every shader of this folder (after the GLSL version line and EC_VERTEX or EC_FRAGMENT, which
// the engine adds). Written for GLSL 3.30 core and GLSL ES 3.00 alike.
#ifdef GL_ES
precision highp float;
precision highp int;
#endif

uniform mat4 ec_MatrixV;
uniform mat4 ec_MatrixP;
uniform mat4 ec_MatrixVP;
uniform mat4 ec_MatrixInvV;
uniform mat4 ec_MatrixInvP;
uniform vec3 ec_CameraPosition;
uniform vec4 ec_ScreenParams; // width, height, 1 / width, 1 / height of the target
uniform vec4 ec_ClipPlanes;   // near, far, 1 for orthographic else 0, 0
uniform vec4 ec_Time;         // time, frame time, sin(time), cos(time)
uniform vec3 ec_LightDirection; // towards the light, world space, unit length
uniform vec3 ec_LightColor;     // colour x intensity; black without a light
uniform vec3 ec_AmbientColor;

#ifdef EC_VERTEX
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
in mat4 a_Instance; // object to world
#endif

#ifdef EC_FRAGMENT
out vec4 ec_FragColor;
#endif

vec3 ecLinearToDisplay(vec3 c) { return c; }
