#pragma once

#include <string>

// GLSL 3.30 core sources of the renderer's passes. They keep to what GLSL ES 3.00 also has.
// Colours arrive as designers write them (sRGB) and are made linear once per draw on the
// processor; lighting happens in linear space and the result is encoded back when written.
namespace Engine::Shaders {

extern const char* const SkyVertex;
std::string SkyFragment();
// The lit pass in one variant: textureMode 0 (none), 1 (the mesh's coordinates) or 2 (projected
// along the world's axes); shadowTaps 0 (no shadows), 1 or 4.
std::string LitVertex(int textureMode, int shadowTaps);
std::string LitFragment(int textureMode, int shadowTaps);
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;

}  // namespace Engine::Shaders
