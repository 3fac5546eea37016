#pragma once

// GLSL 3.30 core sources of the renderer's passes. They keep to what GLSL ES 3.00 also has.
// Colours arrive as designers write them (sRGB); lighting happens in linear space and the
// result is encoded back to sRGB when written.
namespace Engine::Shaders {

extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;

}  // namespace Engine::Shaders
