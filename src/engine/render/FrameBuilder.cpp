/*
 * Copies what a scene shows into a RenderFrame, in the order camera, light, sky, meshes,
 * particles. Camera and mesh placements go through one helper, so they are drawn at the same
 * moment between fixed steps. Parts the scene lacks keep the frame's initial values, with
 * hasCamera and light.enabled set only when one was found.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PoseHistory.h"

namespace Engine {

RenderFrame BuildRenderFrame(const Scene& scene) {
    const PoseHistory* history = scene.GetSystem<PoseHistory>();
    const float fraction = PoseHistory::StepFraction(scene.GetRuntime().GetTime());
    // Without a PoseHistory the current transform is used and the fraction plays no part.
    const auto placement = [&](const Transform& transform) {
        return history ? history->GetDrawMatrix(transform, fraction)
                       : transform.GetLocalToWorldMatrix();
    };

    RenderFrame frame;
    if (const Camera* camera = Camera::FindMain(scene)) {
        frame.hasCamera = true;
        frame.view.cameraToWorld = placement(camera->GetTransform());
        // Copied as the camera holds it: widening for a narrow screen needs the aspect, which is
        // not known here.
        frame.view.fieldOfView = camera->fieldOfView;
        frame.view.nearClipPlane = camera->nearClipPlane;
        frame.view.farClipPlane = camera->farClipPlane;
    }
    if (const DirectionalLight* light = DirectionalLight::FindMain(scene)) {
        frame.light.enabled = true;
        // The direction comes from the current transform, not from the interpolated placement.
        frame.light.direction = light->GetTransform().GetForward();
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
        frame.light.shadows = light->shadows;
        frame.light.shadowStrength = light->shadowStrength;
    }
    if (const Environment* environment = Environment::FindMain(scene)) {
        frame.sky.skyColor = environment->skyColor;
        frame.sky.horizonColor = environment->horizonColor;
        frame.sky.groundColor = environment->groundColor;
        frame.sky.ambientColor = environment->ambientColor;
        frame.sky.ambientIntensity = environment->ambientIntensity;
        frame.sky.fogStart = environment->fogStart;
        frame.sky.fogEnd = environment->fogEnd;
    }
    for (const MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        MeshView mesh = renderer->GetMeshView();
        // GetMeshView gives an empty view for a renderer without a mesh filter or mesh, so such a
        // renderer ends here.
        if (mesh.indices.empty()) continue;
        frame.meshes.push_back({mesh, placement(renderer->GetTransform()), renderer->material,
                                renderer->castShadows, renderer->receiveShadows});
    }
    for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled()) continue;
        // Particles pass on their stored position without the system's transform or interpolation;
        // size and colour are worked out by the system for each particle as the frame is built.
        for (const ParticleSystem::Particle& particle : system->GetParticles())
            frame.particles.push_back(
                {particle.position, system->SizeOf(particle), system->ColorOf(particle)});
    }
    return frame;
}

}  // namespace Engine
