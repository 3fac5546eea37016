#pragma once

#include "engine/core/Content.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

// Small text and vector helpers that the catalogue, the language tables, the track triggers and
// the camera share.
namespace Orbvale::Utils {

// A "|"-separated text resource: every piece between line feeds (empty pieces included), and
// each of those pieces trimmed and split at every "|" (again keeping empty pieces).
struct TextFile {
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> items;
};

// Reads the text resource at resourcePath ("Text/levels") from content; throws
// std::runtime_error naming the resource when there is none.
TextFile LoadTextFile(const Engine::Content& content, std::string_view resourcePath);
// The same from the content of the running engine.
TextFile LoadTextFile(std::string_view resourcePath);

// The unit vector from start to end; zero when the two points practically coincide.
Engine::Vector3 GetDirection(Engine::Vector3 start, Engine::Vector3 end);

// The characters of text in reverse order. Multi-byte characters stay whole, so the result is
// as valid UTF-8 as the input.
std::string Reverse(std::string_view text);

}  // namespace Orbvale::Utils
