/*
 * GLSL text for four vertex and fragment pairs: lit meshes, soft blob shadows, the background
 * gradient and textured sprites. The texts carry no version line, since Shader prepends it. Within
 * a pair, the outputs of the first stage must match the inputs of the second in name and type, and
 * vertex buffers must follow the attribute locations fixed here. The background takes no
 * attributes: its draw call must ask for six vertices per grid cell, and it lies at depth 1, the
 * far plane.
 */
#include "engine/render/gl/ShaderSources.h"

namespace eng::shaders {

// The model matrix arrives as four column attributes and the normal matrix as three, so each piece
// can bring its own without a uniform change. The normal leaves unnormalised, because the fragment
// stage has to normalise it after interpolation anyway. Fog stops at 0.6, so distant pieces never
// vanish entirely: with a range of 20 to 60, a distance of 40 gives 0.5 * 0.6 = 0.3. The range's
// start must lie below its end, or smoothstep is undefined.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aTint;
layout(location = 7) in vec4 aMaterial;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTint;
out vec2 vMaterial;
out float vFog;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The normal matrix (inverse transpose, made once per piece on the CPU) keeps normals right under
    // non-uniform and mirroring scales.
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vTint = aTint;
    vMaterial = aMaterial.xy;
    vFog = smoothstep(uFogRange.x, uFogRange.y, length(uCameraPos - world.xyz)) * 0.6;
    gl_Position = uViewProj * world;
}
)";

// uLightDir must be a unit vector pointing towards the light, as it is used without normalising.
// Wrapped diffuse reaches zero at ndl = -0.45 instead of 0; a surface edge-on to the light still
// gets 0.45 / 1.45, about 0.31. Shininess both tightens the highlight and scales it, so zero
// removes it. vMaterial.y adds the surface's own colour regardless of light. Fog is mixed in after
// the square root, so uFogColor is in screen gamma, unlike the light and sky colours. The output
// is premultiplied and needs a matching blend.
const char* const MESH_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTint;
in vec2 vMaterial;
in float vFog;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    // Light in roughly linear space (gamma 2), back to the screen's gamma at the end.
    vec3 albedo = vTint.rgb * vTint.rgb;
    float ndl = dot(n, uLightDir);
    // Wrapped diffuse keeps the shaded sides soft instead of black.
    float diffuse = max((ndl + 0.45) / 1.45, 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float shininess = vMaterial.x;
    vec3 h = normalize(uLightDir + v);
    float specular = pow(max(dot(n, h), 0.0), mix(10.0, 90.0, shininess)) * shininess * 0.55
                     * smoothstep(-0.1, 0.2, ndl);
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.12;
    vec3 color = albedo * (ambient + uLightColor * diffuse) + uLightColor * specular + uSkyColor * rim;
    color += albedo * vMaterial.y;
    // A gentle shoulder so bright tints never clip hard.
    color = color / (1.0 + 0.18 * color);
    color = sqrt(max(color, vec3(0.0)));
    color = mix(color, uFogColor, vFog);
    fragColor = vec4(color * vTint.a, vTint.a);
}
)";

// Positions are already in world space. aLocal is measured from the blob's centre in the units of
// its half sizes, while shape and corner must be equal at all vertices of a quad to stay constant
// across it. The quad must reach past the half sizes by the blur radius, or the fade is cut off:
// with a blur of 0.5, the shadow is full 0.35 inside the outline and gone 0.5 outside.
const char* const BLOB_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in float aCorner;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vShape;
out float vCorner;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Two passes over the same quads, working in the frame's alpha (opaque before and after). Pass 0
// keeps at each pixel one minus the darkest blob (blended with MIN), so overlapping blobs never stack
// up. Pass 1 lays the shadow colour by that and makes the pixel opaque again, so a later quad over the
// same pixel changes nothing: each pixel is darkened once. Pass 2 is the plain blend for frames
// without alpha.
const char* const BLOB_FRAGMENT = R"(
in vec2 vLocal;
in vec4 vShape;  // half width, half depth, blur radius, strength
in float vCorner;
uniform vec3 uShadowColor;
uniform int uPass;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uPass == 1) {
        fragColor = vec4(uShadowColor, 1.0);
        return;
    }
    vec2 halfSize = vShape.xy;
    float blur = vShape.z;
    float corner = min(vCorner, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + vec2(corner);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
    float a = (1.0 - smoothstep(-blur * 0.7, blur, d)) * vShape.w;
    fragColor = uPass == 0 ? vec4(0.0, 0.0, 0.0, 1.0 - a) : vec4(uShadowColor * a, a);
}
)";

// A grid over the screen, its corners made from the vertex index alone; the gradient and the soft
// light patch are worked out per corner, which keeps the per-pixel work to a dither.
const char* const BACKGROUND_VERTEX = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;
uniform ivec2 uGrid;
uniform float uFlipY;  // -1 while drawing a picture kept upside down
out vec3 vColor;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID - quad * 6;
    // Two triangles per cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 uv = vec2(float(quad % uGrid.x + cx), float(quad / uGrid.x + cy)) / vec2(uGrid);
    vec3 color = mix(uBottom, uTop, smoothstep(0.0, 1.0, uv.y));
    vec2 d = (uv - vec2(0.5, 0.62)) * vec2(1.0, 1.6);
    vColor = color + uGlow * exp(-dot(d, d) * 3.0);
    gl_Position = vec4((uv * 2.0 - 1.0) * vec2(1.0, uFlipY), 1.0, 1.0);
}
)";

// The noise lies between 0 and 1, so the dither shifts a channel by at most half of one 8-bit
// step. When uFlipY is -1, uPixelOffset must also make up for the reversed rows.
const char* const BACKGROUND_FRAGMENT = R"(
in vec3 vColor;
uniform vec2 uPixelOffset;  // where the target's first pixel lies on the screen
uniform float uFlipY;
layout(location = 0) out vec4 fragColor;
void main() {
    // Dither by interleaved gradient noise so the gradient shows no bands; tied to the screen's
    // pixels, so a view's kept picture matches the screen it is copied into.
    vec2 pixel = vec2(gl_FragCoord.x, gl_FragCoord.y * uFlipY) + uPixelOffset;
    float noise = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(vColor + (noise - 0.5) / 255.0, 1.0);
}
)";

// Colour travels with the vertices, so sprites of different tints can share one draw call.
const char* const SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Alpha is multiplied along with the colour, so with premultiplied texels the tint must be
// premultiplied too: half-transparent red is (0.5, 0, 0, 0.5).
const char* const SPRITE_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace eng::shaders
