#pragma once
// GLSL bodies of the renderer's programs, without the version line (see Shader.h).

namespace eng::shaders {

// Lit meshes, drawn instanced: per-instance model matrix, tint and material.
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Soft rounded-rectangle shadow blobs lying on the ground under pieces.
extern const char* const BLOB_VERTEX;
extern const char* const BLOB_FRAGMENT;
// Full-screen vertical gradient behind the scene.
extern const char* const BACKGROUND_VERTEX;
extern const char* const BACKGROUND_FRAGMENT;
// Textured, tinted quads: UI sprites, text, icons and particles (premultiplied alpha).
extern const char* const SPRITE_VERTEX;
extern const char* const SPRITE_FRAGMENT;

}  // namespace eng::shaders
