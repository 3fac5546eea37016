/*
 * Registers the render components by name, tying each listed field or method name to a member
 * pointer. The calls chain on what Add returns, so a Field belongs to the component type named
 * just above it. The compiler checks the member pointers but not the strings, so a misspelt name
 * still builds.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

// A public member added to one of these types is not registered until it gets a line here.
void RegisterRenderComponents(ComponentRegistry& registry) {
    // The mesh filter is registered through its own function, ahead of the types listed here.
    RegisterMeshFilter(registry);
    registry.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
    registry.Add<DirectionalLight>("DirectionalLight")
        .Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("shadows", &DirectionalLight::shadows)
        .Field("shadowStrength", &DirectionalLight::shadowStrength);
    registry.Add<Environment>("Environment")
        .Field("skyColor", &Environment::skyColor)
        .Field("horizonColor", &Environment::horizonColor)
        .Field("groundColor", &Environment::groundColor)
        .Field("ambientColor", &Environment::ambientColor)
        .Field("ambientIntensity", &Environment::ambientIntensity)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd);
    // Only the settings are listed. The live particles, the clock and the emission debt are
    // private running state, which Play and Simulate manage. Play and Stop are registered as
    // methods, so they can be reached by name as well; Clear and Simulate are not.
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace Engine
