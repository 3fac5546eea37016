#include "engine/render/gl/Shaders.h"

namespace Engine::Shaders {

// One triangle that covers the screen; the sky is worked out per pixel from the view ray.
const char* const SkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uSunEnabled;
vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float height = direction.y;
    vec3 color = height >= 0.0
        ? mix(toLinear(uHorizonColor), toLinear(uSkyColor), pow(height, 0.55))
        : mix(toLinear(uHorizonColor), toLinear(uGroundColor), pow(min(-height * 3.0, 1.0), 0.6));
    if (uSunEnabled != 0) {
        float toward = max(dot(direction, uSunDirection), 0.0);
        color += toLinear(uSunColor) * (pow(toward, 900.0) * 6.0 + pow(toward, 10.0) * 0.22);
    }
    outColor = vec4(pow(color, vec3(1.0 / 2.2)), 1.0);
}
)";

const char* const LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const LitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
out vec4 outColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uHasTexture;
uniform int uTriplanar;
uniform float uTextureScale;
uniform sampler2D uTexture;
uniform int uLightEnabled;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uLightIntensity;
uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientColor;
uniform vec3 uGroundColor;
uniform vec3 uHorizonColor;
uniform float uAmbientIntensity;
uniform float uFogStart;
uniform float uFogEnd;
vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }

float Lit(float facing) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, facing);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    vec3 normal = normalize(vNormal);
    // Track pieces are open surfaces seen from both sides.
    if (dot(normal, toCamera) < 0.0) normal = -normal;
    vec3 albedo = toLinear(uColor.rgb);
    if (uHasTexture != 0 && uTriplanar == 0)
        albedo *= toLinear(texture(uTexture, vUv / uTextureScale).rgb);
    // Pieces without texture coordinates (ramps, cylinders) get the texture projected along
    // the three world axes and blended by how the surface faces them.
    if (uHasTexture != 0 && uTriplanar != 0) {
        vec3 weights = pow(abs(normal), vec3(4.0));
        weights /= weights.x + weights.y + weights.z;
        vec3 p = vWorldPosition / uTextureScale;
        vec3 projected = texture(uTexture, p.zy).rgb * weights.x +
                         texture(uTexture, p.xz).rgb * weights.y +
                         texture(uTexture, p.xy).rgb * weights.z;
        albedo *= toLinear(projected);
    }

    vec3 ambient = mix(toLinear(uGroundColor), toLinear(uAmbientColor), normal.y * 0.5 + 0.5);
    vec3 color = albedo * ambient * uAmbientIntensity;
    if (uLightEnabled != 0) {
        float facing = max(dot(normal, uToLight), 0.0);
        float lit = uShadows != 0 ? mix(1.0 - uShadowStrength, 1.0, Lit(facing)) : 1.0;
        vec3 halfway = normalize(uToLight + toCamera);
        float shininess = mix(6.0, 180.0, uSmoothness);
        float specular = pow(max(dot(normal, halfway), 0.0), shininess) * uSmoothness *
                         (shininess + 8.0) / 50.0 * step(0.0, facing);
        color += toLinear(uLightColor) * uLightIntensity * lit * (albedo * facing + specular);
    }
    float fresnel = pow(1.0 - max(dot(normal, toCamera), 0.0), 5.0) * (0.15 + 0.5 * uSmoothness);
    color = mix(color, toLinear(uHorizonColor) * uAmbientIntensity * 1.6, fresnel);
    color += toLinear(uEmission);

    float fog = smoothstep(uFogStart, uFogEnd, length(uCameraPosition - vWorldPosition));
    color = mix(color, toLinear(uHorizonColor), fog);
    outColor = vec4(pow(color, vec3(1.0 / 2.2)), uColor.a);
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

}  // namespace Engine::Shaders
