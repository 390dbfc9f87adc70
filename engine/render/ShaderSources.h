// The GLSL of the renderer's programs, without the version line (Shader adds the one for desktop
// GL 3.3 core or GL ES 3.0), using only what both offer.
#pragma once

namespace engine::shaders {

// Instanced meshes: texture times colour, one directional light, fog. Each program is built for
// one combination of the switches below, set by #define lines put before this text:
//   FOG       0 when the scene has no fog: no fog is worked out at all;
//   EXP_FOG   1 for the exponential fogs (worked out per pixel), 0 for linear fog (per vertex: its
//             visibility is linear in view space, so exact when interpolated);
//   SMOOTH    1 when normals vary across a triangle (lit per pixel), else lit per vertex, which
//             is exact for flat faces and far cheaper on a software rasteriser;
//   CUT_OUT   1 when texels whose alpha times the colour's is under one half must not be drawn.
// A program without branches on uniforms matters on a software rasteriser, which runs every side
// of such a branch for every pixel; an exponential costs it about as much, and so does a fog that
// leaves every colour as it is (an interpolated input and a mix on every pixel of the screen).
inline constexpr const char* MeshShared = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
// The fog at a distance d along the view: linear fog (or none) leaves x * d + y of a colour, the
// exponential fogs 2 ^ -((x + y * d) * d).
uniform vec2 uFog;
// What the light makes of a colour: ambient plus diffuse when lit, the colour itself when not.
vec3 Shade(vec3 normal, float lit) {
    float diffuse = max(dot(normalize(normal), -uLightDirection), 0.0);
    return mix(vec3(1.0), uAmbient + (1.0 - uAmbient) * diffuse * uLightColor, lit);
}
#if FOG
// What a vertex hands the fog at a distance along the view.
float FogInput(float distance) {
#if EXP_FOG
    return distance;
#else
    return uFog.x * distance + uFog.y;
#endif
}
// How much of its own colour the fog leaves a pixel, from the interpolated FogInput.
float FogVisibility(float fog) {
#if EXP_FOG
    return clamp(exp2(-(uFog.x + uFog.y * fog) * fog), 0.0, 1.0);
#else
    return clamp(fog, 0.0, 1.0);
#endif
}
#endif
)";

inline constexpr const char* MeshVertex = R"(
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
out vec2 vUv;
out vec4 vColor;
#if SMOOTH
out vec3 vNormal;
out float vLit;
#endif
#if FOG
out float vFog;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 viewPosition = uView * model * vec4(aPosition, 1.0);
    vec3 normal = mat3(model) * aNormal;
    vUv = aUv;
#if SMOOTH
    vNormal = normal;
    vLit = aParams.x;
    vColor = aColor;
#else
    vColor = vec4(aColor.rgb * Shade(normal, aParams.x), aColor.a);
#endif
#if FOG
    vFog = FogInput(-viewPosition.z);
#endif
    gl_Position = uProjection * viewPosition;
}
)";

// Meshes merged into world-space vertices with their light already applied to the colour: only the
// camera and the fog are left to do. Drawn with the mesh fragment program (SMOOTH and CUT_OUT 0).
inline constexpr const char* BakedMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
#if FOG
out float vFog;
#endif
void main() {
    vec4 viewPosition = uView * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
#if FOG
    vFog = FogInput(-viewPosition.z);
#endif
    gl_Position = uProjection * viewPosition;
}
)";

// The still field's sheets: rectangles of block faces in one plane, each pixel finding its cell
// in its slot of the cell table (clamped to the rectangle's cells, so that a pixel on its edge
// reads none of the cells beside it) and from it the face's colour, with the light applied, and
// its sprite's layer. The cell coordinate runs within the slot (0 to 8, slots 8 cells on a side),
// small enough that its fraction, which addresses the sprite as on a separate face, is as precise
// as a separate face's; the slot is where the rectangle's first and last cells (aBounds, in the
// table) round down to. The fog is the mesh programs'. Built with FOG and EXP_FOG as those.
inline constexpr const char* SheetVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCell;
layout(location = 2) in vec4 aBounds;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCell;
flat out ivec4 vBounds;
#if FOG
out float vFog;
#endif
void main() {
    vec4 viewPosition = uView * vec4(aPosition, 1.0);
    vCell = aCell;
    vBounds = ivec4(aBounds);
#if FOG
    vFog = FogInput(-viewPosition.z);
#endif
    gl_Position = uProjection * viewPosition;
}
)";

inline constexpr const char* SheetFragment = R"(
in vec2 vCell;
flat in highp ivec4 vBounds;
#if FOG
in float vFog;
#endif
uniform highp sampler2DArray uSprites;
uniform highp sampler2D uCells;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
    highp ivec2 cell = clamp(ivec2(floor(vCell)), vBounds.xy & 7, vBounds.zw & 7);
    vec4 face = texelFetch(uCells, (vBounds.xy & ~7) + cell, 0);
    vec4 color = texture(uSprites, vec3(vCell - vec2(cell), face.a)) * vec4(face.rgb, 1.0);
#if FOG
    color.rgb = mix(uFogColor.rgb, color.rgb, FogVisibility(vFog));
#endif
    fragColor = vec4(color.rgb, 1.0);
}
)";

inline constexpr const char* MeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
#if SMOOTH
in vec3 vNormal;
in float vLit;
#endif
#if FOG
in float vFog;
#endif
uniform sampler2D uTexture;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
#if CUT_OUT
    if (color.a < 0.5) discard;
#endif
#if SMOOTH
    color.rgb *= Shade(vNormal, vLit);
#endif
#if FOG
    color.rgb = mix(uFogColor.rgb, color.rgb, FogVisibility(vFog));
#endif
    fragColor = vec4(color.rgb, 1.0);
}
)";

// Textured, coloured triangles: interface images, texts and world-space labels.
inline constexpr const char* QuadVertex = R"(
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

inline constexpr const char* QuadFragment = R"(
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
inline constexpr const char* ScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The sky: a gradient by the height of the direction each pixel looks in. The screen-covering
// triangle lies on the far plane, so that it shows only where no mesh was drawn; the direction is
// worked out at its corners, as it changes linearly across the screen and reaches each pixel
// exactly, leaving the pixels one normalisation and the gradient.
inline constexpr const char* SkyVertex = R"(
uniform mat4 uInverseViewProjection;  // without the camera's position
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    float height = normalize(vDirection).y;
    float t = pow(abs(height), uExponent);
    vec4 color = mix(uHorizon, height >= 0.0 ? uTop : uBottom, t);
    fragColor = vec4(color.rgb, 1.0);
}
)";

// The post-processing look: a soft dark vignette towards the corners.
inline constexpr const char* VignetteFragment = R"(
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
