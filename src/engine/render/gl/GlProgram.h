#pragma once

#include "engine/core/Math.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// A linked GLSL program with its uniforms looked up once by name. Compile and link errors
// throw std::runtime_error with the driver's log and the program's name.
class GlProgram {
public:
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const { glUseProgram(program); }

    // Setting a uniform the driver optimised away is harmless: its location is −1.
    void Set(const char* uniform, float value);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, const glm::vec2& value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);

private:
    GLint Location(const char* uniform);

    std::string name;
    GLuint program = 0;
    std::unordered_map<std::string, GLint> locations;
};

}  // namespace Engine
