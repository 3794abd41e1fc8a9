#pragma once
// GPU copies of meshes and textures, made on first use and shared by everything that draws the
// same MeshData or Texture. A copy is refreshed when its source's version moves (a texture
// whose change is listed in dirtyRects sends only those rectangles) and dropped once the
// source is gone. A mesh that gives its data to the GPU (releaseOnUpload) is treated alike. A texture that gives its pixels to the GPU (releasePixelsOnUpload) has them
// freed after a whole upload and read back from its copy whenever they are needed again: to
// rebuild the copy, and before Clear deletes it. Internal to the renderer; needs a current GL
// context.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/mesh_data.h"
#include "platform/render/gl.h"
#include "platform/render/mipmaps.h"
#include "platform/render/shapes.h"
#include "platform/render/texture.h"

namespace rs {

// The vertex layout every mesh is uploaded in (36 bytes).
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint32_t color;  // RGBA8
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    Bounds bounds;  // local
    size_t vertexBytes = 0;
    void Release();
};

class GpuCache {
public:
    ~GpuCache();
    // The current GPU copy of `mesh`, uploading it if new or changed; null for an empty mesh.
    GpuMesh* Mesh(const MeshPtr& mesh);
    // Uploads mesh data into `target` (used for merged batches that have no MeshData owner).
    static void Upload(GpuMesh& target, const MeshData& data);
    // The GL texture for `texture` (uploading it if new or changed); the white 1x1 for null.
    GLuint Texture(const TexturePtr& texture);
    GLuint white();
    // Drops copies whose sources are gone. Cheap; call once per frame.
    void Collect();
    // Deletes every copy, first giving textures whose pixels only it holds their pixels back
    // (unless `giveBack` is false: nobody will draw them again, as when the game quits).
    void Clear(bool giveBack = true);
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }
    // Uploads done since the last call (for statistics).
    int TakeUploadCount();
    // Texture bytes sent since the last call (whole textures and changed rectangles alike).
    size_t TakeUploadedBytes();

private:
    struct MeshEntry {
        std::weak_ptr<MeshData> source;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<rs::Texture> source;
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Repeat;
        // The mip levels, kept once the texture takes changes by rectangles (painted ones), so
        // a stroke works out only the levels' pixels under it again.
        std::vector<MipLevel> mips;
    };
    // Level 0 of `t` into the bound texture, whole (TexImage2D when `fresh`), then its levels.
    void UploadWhole(const rs::Texture& t, TextureEntry& e, bool fresh);
    // The rectangles of `t` that changed, into the bound texture and its levels.
    void UploadRects(const rs::Texture& t, TextureEntry& e);
    // Level 0 of the copy back into `t`'s pixels; false when the copy cannot hold them.
    bool ReadBack(rs::Texture& t, const TextureEntry& e);
    // The copy's vertices and triangles back into `m` (colours as the RGBA8 drawn).
    static bool ReadBack(MeshData& m, const GpuMesh& g);
    std::unordered_map<const MeshData*, MeshEntry> meshes_;
    std::unordered_map<const rs::Texture*, TextureEntry> textures_;
    GLuint white_ = 0;
    GLuint readFbo_ = 0;
    // Textures already logged as drawn white because another copy holds their pixels.
    std::unordered_set<const rs::Texture*> refused_;
    std::unordered_set<const MeshData*> refusedMeshes_;  // the same for meshes
    int uploads_ = 0;
    size_t uploadedBytes_ = 0;
};

// Points attribute locations 0..3 of the bound VAO at a GpuVertex buffer.
void SetMeshVertexLayout();

}  // namespace rs
