#include "engine/render/gl/Shaders.h"

#include <fmt/format.h>

#include <string_view>

namespace Engine::Shaders {

namespace {

// The linear colour written to an 8-bit target, encoded with gamma 2.2: x^(1/2.2) fitted by
// square roots, which every rasterizer does at the cost of a multiply, within one step of 255
// of the exact power.
constexpr std::string_view Encode = R"(
vec3 Encode(vec3 linear) {
    vec3 c = clamp(linear, 0.0, 1.0);
    vec3 root = sqrt(c);
    return 0.955033 * root + 0.0955068 * sqrt(root) - 0.0511598 * c;
}
)";

// Colours arrive linear. The gradient's curves are square roots, the sun's disc and glow whole
// powers made by squaring, so that no pixel pays for a general power.
constexpr std::string_view SkyFragmentBody = R"(
in vec3 vRay;
out vec4 outColor;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;  // zero without a sun
void main() {
    vec3 direction = normalize(vRay);
    float height = direction.y;
    vec3 color = height >= 0.0
        ? mix(uHorizonColor, uSkyColor, sqrt(height))
        : mix(uHorizonColor, uGroundColor, sqrt(min(-height * 3.0, 1.0)));
    float toward = max(dot(direction, uSunDirection), 0.0);
    float toward2 = toward * toward;
    float toward8 = toward2 * toward2;
    toward8 *= toward8;
    float toward1024 = toward8 * toward8;
    toward1024 *= toward1024;
    toward1024 *= toward1024;
    toward1024 *= toward1024;
    toward1024 *= toward1024;
    toward1024 *= toward1024;
    toward1024 *= toward1024;
    color += uSunColor * (toward1024 * 6.0 + toward8 * toward2 * 0.22);
    outColor = vec4(Encode(color), 1.0);
}
)";

// TEXTURE_MODE 0: the material's colour; 1: times the texture at the mesh's coordinates;
// 2: times the texture projected along the world's axes. SHADOW_TAPS 0: no shadow lookup.
constexpr std::string_view LitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;  // to shadow-map coordinates, 0 … 1 on each axis
out vec3 vWorldPosition;
out vec3 vNormal;
#if TEXTURE_MODE == 1
out vec2 vUv;
#endif
#if SHADOW_TAPS > 0
out vec3 vShadowCoordinates;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#if TEXTURE_MODE == 1
    vUv = aUv;
#endif
#if SHADOW_TAPS > 0
    // The light's projection is orthographic: no division by w.
    vShadowCoordinates = (uLightViewProjection * world).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Every colour uniform arrives linear and premultiplied by its intensity, and the material's
// specular terms are worked out once per draw, so the per-pixel work is the lighting itself.
constexpr std::string_view LitFragmentBody = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
#if TEXTURE_MODE == 1
in vec2 vUv;
#endif
#if SHADOW_TAPS > 0
in vec3 vShadowCoordinates;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform vec2 uShadowBias;  // for surfaces facing the light edge-on and head-on
#endif
out vec4 outColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uShininess;
uniform float uSpecular;
uniform float uFresnel;
#if TEXTURE_MODE != 0
uniform sampler2D uTexture;  // sRGB: sampled linear
uniform float uTextureScale;
#endif
uniform vec3 uToLight;
uniform vec3 uLightColor;  // zero without a light
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;

#if SHADOW_TAPS > 0
// The share of the light that reaches the point: each lookup compares against 2 × 2 texels.
float Lit(float facing) {
    vec3 p = vShadowCoordinates;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float depth = p.z - mix(uShadowBias.x, uShadowBias.y, facing);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, depth));
#else
    vec2 offset = uShadowTexel * 0.75;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-offset.x, -offset.y), depth)) +
                   texture(uShadowMap, vec3(p.xy + vec2(offset.x, -offset.y), depth)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-offset.x, offset.y), depth)) +
                   texture(uShadowMap, vec3(p.xy + vec2(offset.x, offset.y), depth)));
#endif
}
#endif

void main() {
    vec3 toCameraFull = uCameraPosition - vWorldPosition;
    float distance = length(toCameraFull);
    vec3 toCamera = toCameraFull / distance;
    vec3 normal = normalize(vNormal);
    // Track pieces are open surfaces seen from both sides.
    float facingCamera = dot(normal, toCamera);
    if (facingCamera < 0.0) {
        normal = -normal;
        facingCamera = -facingCamera;
    }
    vec3 albedo = uColor.rgb;
#if TEXTURE_MODE == 1
    albedo *= texture(uTexture, vUv / uTextureScale).rgb;
#elif TEXTURE_MODE == 2
    // Pieces without texture coordinates (ramps, cylinders) get the texture projected along the
    // three world axes and blended by how the surface faces them.
    vec3 weights = normal * normal;
    weights *= weights;
    weights /= weights.x + weights.y + weights.z;
    vec3 p = vWorldPosition / uTextureScale;
    albedo *= texture(uTexture, p.zy).rgb * weights.x + texture(uTexture, p.xz).rgb * weights.y +
              texture(uTexture, p.xy).rgb * weights.z;
#endif

    vec3 color = albedo * mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    float facing = max(dot(normal, uToLight), 0.0);
#if SHADOW_TAPS > 0
    float lit = mix(1.0 - uShadowStrength, 1.0, Lit(facing));
#else
    float lit = 1.0;
#endif
    vec3 halfway = normalize(uToLight + toCamera);
    float specular = pow(max(dot(normal, halfway), 0.0), uShininess) * uSpecular;
    color += uLightColor * lit * (albedo * facing + specular);
    float grazing = 1.0 - facingCamera;
    float grazing2 = grazing * grazing;
    color = mix(color, uRimColor, grazing2 * grazing2 * grazing * uFresnel);
    color += uEmission;

    float fog = smoothstep(uFogStart, uFogEnd, distance);
    color = mix(color, uFogColor, fog);
    outColor = vec4(Encode(color), uColor.a);
}
)";

}  // namespace

// One triangle that covers the screen at the far plane, drawn after the opaque meshes: the
// depth test leaves it only the pixels they did not cover. Each corner carries the view ray
// through it; the ray is linear across the screen (the division by w only scales it), so the
// pixels get theirs by interpolation.
const char* const SkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const DepthFragment = R"(#version 330 core
void main() {}
)";

// Camera-facing quads, one instance per particle, glowing discs laid over the picture. A
// particle close to the camera is kept to a small share of the screen's height, so that
// an effect never covers what it surrounds.
const char* const ParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uMaxScreenHeightShare;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 center = uView * vec4(aPositionSize.xyz, 1.0);
    float largest = uMaxScreenHeightShare * 2.0 * max(-center.z, 0.0) / uProjection[1][1];
    center.xy += aCorner * min(aPositionSize.w, largest);
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uProjection * center;
}
)";

const char* const ParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float glow = 1.0 - smoothstep(0.15, 1.0, length(vCorner));
    // Premultiplied: overlapping sparks build up to their own colour, never to white.
    float cover = glow * vColor.a;
    outColor = vec4(vColor.rgb * cover, cover);
}
)";

std::string LitFragment(int textureMode, int shadowTaps) {
    return fmt::format("#version 330 core\n#define TEXTURE_MODE {}\n#define SHADOW_TAPS {}\n{}{}",
                       textureMode, shadowTaps, Encode, LitFragmentBody);
}

std::string LitVertex(int textureMode, int shadowTaps) {
    return fmt::format("#version 330 core\n#define TEXTURE_MODE {}\n#define SHADOW_TAPS {}\n{}",
                       textureMode, shadowTaps, LitVertexBody);
}

std::string SkyFragment() {
    return fmt::format("#version 330 core\n{}{}", Encode, SkyFragmentBody);
}

}  // namespace Engine::Shaders
