#pragma once
// A linked GL program built from one vertex and one fragment source written for the common subset
// of desktop GLSL 3.30 and GLSL ES 3.00; the version line is prepended here.

#include <string>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"

#include "engine/core/Math.h"

namespace eng {

enum class GlslDialect { Desktop330, Es300 };

// The dialect of the current context.
GlslDialect CurrentDialect();
const char* VersionLine(GlslDialect dialect);

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; on failure returns false and keeps the compiler's message in Error().
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               GlslDialect dialect);
    bool Valid() const { return _program != 0; }
    // Deletes the program (needs the context); the destructor does it too.
    void Release();
    const std::string& Error() const { return _error; }
    GLuint Program() const { return _program; }

    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name);
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, Vec2 v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, glm::ivec2 v) { glUniform2i(Uniform(name), v.x, v.y); }
    void Set(const char* name, Vec3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, Vec4 v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Mat4& m);
    void Set(const char* name, const glm::mat3& m);

private:
    GLuint _program = 0;
    std::string _error;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace eng
