// Compiled per material with TEXTURED (a _MainTex other than white), SPECULAR (_Glossiness set) and RIM
// (_RimStrength set): the ground, the road and most props use none of them and skip their cost per pixel.
in vec3 v_Normal;
in vec3 v_WorldPos;
in vec2 v_UV;
in vec4 v_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _RimStrength;

void main() {
    vec4 albedo = _Color * v_Color;
#ifdef TEXTURED
    albedo *= texture(_MainTex, v_UV);
#endif
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing)
        n = -n;
    float diffuse = max(dot(n, ec_LightDirection), 0.0);
    // Half-Lambert wrap keeps the shaded side of low-poly shapes from going flat.
    float wrapped = diffuse * 0.8 + 0.2 * (dot(n, ec_LightDirection) * 0.5 + 0.5);
    vec3 lit = albedo.rgb * (ec_AmbientColor + ec_LightColor * wrapped);
#if defined(SPECULAR) || defined(RIM)
    vec3 toEye = normalize(ec_CameraPosition - v_WorldPos);
#endif
#ifdef SPECULAR
    vec3 h = normalize(ec_LightDirection + toEye);
    float specular = _Glossiness > 0.0 ? pow(max(dot(n, h), 0.0), 8.0 + 120.0 * _Glossiness) * _Glossiness : 0.0;
    lit += ec_LightColor * specular;
#endif
#ifdef RIM
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * _RimStrength;
    lit += rim * ec_AmbientColor;
#endif
    ec_FragColor = vec4(ecLinearToDisplay(lit + _EmissionColor.rgb), albedo.a);
}
