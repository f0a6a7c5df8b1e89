/*
 * Compiles a vertex and a fragment source, links them into one program and remembers where its
 * uniforms live. Build must succeed before the uniforms mean anything, and Use must come before
 * Set, because the glUniform calls write to the program currently in use. All of it needs a
 * current GL context, including the destructor when a program is held.
 */
#include "engine/render/gl/Shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

// Returns 0 on failure, with the shader deleted and the stage named in front of the driver's log.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so log.data() is a terminated string even when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlslDialect CurrentDialect() {
    return GlIsDesktop() ? GlslDialect::Desktop330 : GlslDialect::Es300;
}

const char* VersionLine(GlslDialect dialect) {
    return dialect == GlslDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
}

Shader::~Shader() {
    Release();
}

void Shader::Release() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
    _uniforms.clear();
}

bool Shader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                   GlslDialect dialect) {
    // The old program goes before the new one is tried, so a failed rebuild leaves the shader
    // invalid rather than on its old program. Cached locations belong to the old program and must
    // go too.
    if (_program) glDeleteProgram(_program);
    _program = 0;
    _uniforms.clear();
    _error.clear();
    // Both dialects accept precision statements; ES needs them.
    std::string prefix = std::string(VersionLine(dialect)) + "precision highp float;\n";
    // The version line has to come first in GLSL, so the sources must not carry one of their own.
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix + vertexSource, _error);
    if (!vs) {
        _error = name + " " + _error;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + fragmentSource, _error);
    if (!fs) {
        glDeleteShader(vs);
        _error = name + " " + _error;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once linked, the program no longer needs the shader objects. GL keeps an attached shader
    // until its program is deleted, so this is right after a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        _error = name + " link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

// A name the program lacks is cached as -1, which the glUniform calls ignore, so setting a uniform
// the compiler removed does no harm.
GLint Shader::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, location);
    return location;
}

void Shader::Set(const char* name, const Mat4& m) {
    // No transpose: GLM stores matrices by column, as GL expects.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace eng
