// A linked GLSL program. Sources are written once for both desktop GL 3.3 core and GL ES 3.0; the
// version line (and the ES precision line) is added here, followed by an optional prelude that
// both stages share (#define lines choosing a variant, common declarations).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Shader {
  public:
    // Compiles and links; on failure isValid() is false and error() says why.
    Shader(std::string_view vertexSource, std::string_view fragmentSource,
           std::string_view prelude = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool isValid() const { return program != 0; }
    const std::string& error() const { return compileError; }
    void Use() const;
    // Uniform setters for the program in use; unknown names are ignored.
    void Set(const char* name, const Mat4& value) const;
    void Set(const char* name, const Vec4& value) const;
    void Set(const char* name, const Vec3& value) const;
    void Set(const char* name, const Vec2& value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;

  private:
    int Location(const char* name) const;

    uint32_t program = 0;
    std::string compileError;
};

}  // namespace engine
