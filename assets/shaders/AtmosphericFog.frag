// Atmospheric fog over the finished scene (opaque and transparent objects).
//
// Fog amount f of a pixel with geometry at distance d from the camera and world height y:
//   distance fog   f = 1 - exp(-(d * _FogDensity) ^ _FogDensityPower)
//   height fog     (when _UseHeightFog is 1) f *= clamp((top - y) / (top - _FogHeightStart), 0, 1) ^ _FogHeightPower,
//                  top = _FogHeightEnd + _ExtraFogHeightEnd * f ^ _ExtraFogHeightPower: the fog reaches higher
//                  the farther away a point is, so distant hills sink into it while near ones keep clear tops
//   sky            (no geometry) f = _SkyAlpha
// The fog colour leans from _Color towards _SunColor when looking towards the sun:
//   sun = clamp(max(dot(view direction, sun direction), 0) ^ _DirectionalPower * _DirectionalIntesity, 0, 1)
// and the result is mix(scene, fog colour, f * _Color.a). World positions come from the depth texture through
// the inverse projection and _InverseView (camera to world, the view looking down -Z).
//
// Compiled with ATMOSPHERIC_FOG_HAZE, the pass also draws the fog of the camera stacked on this one
// (RenderingData), laid over the result: two blends in one pass. That camera's depth starts empty, so its
// fog is the sky's, _SkyAlpha of the fog colour; the pass is used so only where that camera does not look
// towards the sun, which leaves the colour untinted.
in vec2 v_UV;

uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _InverseView;
uniform vec4 _Color;
uniform vec4 _SunColor;
uniform float _FogDensity;
uniform float _FogDensityPower;
uniform float _SkyAlpha;
uniform int _UseHeightFog;
uniform float _FogHeightStart;
uniform float _FogHeightEnd;
uniform float _FogHeightPower;
uniform float _ExtraFogHeightEnd;
uniform float _ExtraFogHeightPower;
uniform float _DirectionalIntesity;
uniform float _DirectionalPower;

// A depth of 1 is the cleared far plane: nothing was drawn there.
const float kSkyDepth = 0.9999999;
// Keeps pow() defined for a zero exponent and a zero base.
const float kMinPower = 0.0001;

vec3 ViewPosition(vec2 uv, float depth) {
    vec4 view = ec_MatrixInvP * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return view.xyz / view.w;
}

void main() {
    vec4 scene = texture(_MainTex, v_UV);
    float depth = texture(_CameraDepthTexture, v_UV).r;
    vec3 world = (_InverseView * vec4(ViewPosition(v_UV, min(depth, 1.0)), 1.0)).xyz;
    vec3 toPoint = world - _InverseView[3].xyz;
    float distance = length(toPoint);
    vec3 direction = toPoint / max(distance, 0.00001);

    float fog;
    if (depth >= kSkyDepth) {
        fog = _SkyAlpha;
    } else {
        fog = 1.0 - exp(-pow(max(distance * _FogDensity, 0.0), max(_FogDensityPower, kMinPower)));
        if (_UseHeightFog == 1) {
            float top = _FogHeightEnd + _ExtraFogHeightEnd * pow(fog, max(_ExtraFogHeightPower, kMinPower));
            float band = clamp((top - world.y) / max(top - _FogHeightStart, 0.0001), 0.0, 1.0);
            fog *= pow(band, max(_FogHeightPower, kMinPower));
        }
    }

    float towardsSun = max(dot(direction, ec_LightDirection), 0.0);
    float sun = clamp(pow(towardsSun, max(_DirectionalPower, kMinPower)) * _DirectionalIntesity, 0.0, 1.0);
    vec3 fogColor = mix(_Color.rgb, _SunColor.rgb, sun);
    fog = clamp(fog * _Color.a, 0.0, 1.0);
    vec3 color = mix(scene.rgb, fogColor, fog);
#ifdef ATMOSPHERIC_FOG_HAZE
    color = mix(color, _Color.rgb, clamp(_SkyAlpha * _Color.a, 0.0, 1.0));
#endif
    ec_FragColor = vec4(color, scene.a);
}
