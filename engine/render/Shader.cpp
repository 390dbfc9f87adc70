/*
 * Builds a GL program from two GLSL sources and passes uniform values to it. The constructor
 * compiles the vertex stage, then the fragment stage, then links, stopping at the first failure
 * with the driver's log in compileError and program still 0. The setters write to whichever
 * program is bound, so Use() must come first. Destruction, too, needs the GL context current.
 */
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Gl.h"

namespace engine {

namespace {
std::string VersionLine() {
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

GLuint Compile(GLenum stage, std::string_view prelude, std::string_view source,
               std::string& error) {
    // GLSL wants #version before any other code, so the prelude's #define lines come after it and
    // the sources carry none.
    const std::string text = VersionLine() + std::string(prelude) + std::string(source);
    const char* pointer = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint isCompiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}
}  // namespace

Shader::Shader(std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view prelude) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, prelude, vertexSource, compileError);
    // Skipped when the vertex stage failed, which keeps that stage's message in compileError.
    const GLuint fragment =
        vertex ? Compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, compileError) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = 0;
    glGetProgramiv(linked, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        char log[2048] = {};
        glGetProgramInfoLog(linked, sizeof(log), nullptr, log);
        compileError = std::string("link: ") + log;
        glDeleteProgram(linked);
        return;
    }
    program = linked;
}

Shader::~Shader() {
    if (program) glDeleteProgram(program);
}

void Shader::Use() const {
    glUseProgram(program);
}

int Shader::Location(const char* name) const {
    // Gives -1 for a name the linked program does not use, and glUniform calls silently do nothing
    // with -1.
    return glGetUniformLocation(program, name);
}

void Shader::Set(const char* name, const Mat4& value) const {
    // Not transposed: glm stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::Set(const char* name, const Vec4& value) const {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}

void Shader::Set(const char* name, const Vec3& value) const {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}

void Shader::Set(const char* name, const Vec2& value) const {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}

void Shader::Set(const char* name, float value) const {
    glUniform1f(Location(name), value);
}

void Shader::Set(const char* name, int value) const {
    glUniform1i(Location(name), value);
}

}  // namespace engine
