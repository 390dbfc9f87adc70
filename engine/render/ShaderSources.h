// The GLSL of the renderer's programs, without the version line (Shader adds the one for desktop
// GL 3.3 core or GL ES 3.0), using only what both offer.
#pragma once

namespace engine::shaders {

// Instanced meshes: texture times colour, alpha cut-out, one directional light, fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
out float vLit;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 viewPosition = uView * model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vLit = aParams.x;
    vDistance = -viewPosition.z;
    gl_Position = uProjection * viewPosition;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
in float vLit;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // start, end, density
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a < 0.5) discard;
    if (vLit > 0.5) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        color.rgb *= uAmbient + (1.0 - uAmbient) * diffuse * uLightColor;
    }
    float visible = 1.0;
    if (uFogMode == 1) {
        visible = (uFogParams.y - vDistance) / max(uFogParams.y - uFogParams.x, 1e-5);
    } else if (uFogMode == 2) {
        visible = exp(-uFogParams.z * vDistance);
    } else if (uFogMode == 3) {
        float d = uFogParams.z * vDistance;
        visible = exp(-d * d);
    }
    color.rgb = mix(uFogColor.rgb, color.rgb, clamp(visible, 0.0, 1.0));
    fragColor = vec4(color.rgb, 1.0);
}
)";

// Textured, coloured triangles: interface images, texts and world-space labels.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

// A triangle covering the screen; vNdc is the pixel's position in -1..1.
inline constexpr const char* kScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The sky: a gradient by the height of the direction each pixel looks in.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // without the camera's position
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    float height = direction.y;
    float t = pow(abs(height), uExponent);
    vec4 color = height >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, uBottom, t);
    fragColor = vec4(color.rgb, 1.0);
}
)";

// The post-processing look: a soft dark vignette towards the corners.
inline constexpr const char* kVignetteFragment = R"(
in vec2 vNdc;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec2 p = vNdc * vec2(min(uAspect, 1.0), min(1.0 / uAspect, 1.0));
    float darkness = smoothstep(0.55, 1.25, length(p)) * 0.65;
    fragColor = vec4(0.0, 0.0, 0.0, darkness);
}
)";

}  // namespace engine::shaders
