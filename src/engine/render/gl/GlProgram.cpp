/*
 * Builds a GL program from vertex and fragment source and sets its uniforms by name. The
 * constructor compiles both stages and links them, and throws with the driver's log if a step
 * fails, so a constructed object holds a linked program. The Set overloads look up locations
 * through a cache.
 */
#include "engine/render/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace Engine {

namespace {

// The caller owns the returned shader; on failure it is deleted here before the throw.
GLuint Compile(std::string_view programName, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so there is a terminated string even when the driver reports no log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(programName) +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log.c_str());
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource)
    : name(name) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The destructor does not run when a constructor throws, so the vertex shader must be deleted
    // by hand.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    // Deleted here for the same reason: the destructor will not run.
    glDeleteProgram(program);
    throw std::runtime_error(this->name + " program does not link: " + log.c_str());
}

GlProgram::~GlProgram() {
    glDeleteProgram(program);
}

// A uniform the program lacks is cached as -1, which glUniform calls silently ignore.
GLint GlProgram::Location(const char* uniform) {
    const auto found = locations.find(uniform);
    if (found != locations.end()) return found->second;
    const GLint location = glGetUniformLocation(program, uniform);
    locations.emplace(uniform, location);
    return location;
}

// glUniform calls write to the program in use, so this one must be current before any Set.
void GlProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, const glm::vec2& value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec3& value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec4& value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
// Matrices go in untransposed, because glm stores them by column as GL expects.
void GlProgram::Set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace Engine
