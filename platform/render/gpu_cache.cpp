/*
 * Keeps one GL copy of each mesh and texture in use, keyed by the object's address and checked by
 * its version. Mesh and Texture return a current copy, uploading first when the source has
 * changed; a weak reference in each entry tells when the source has died. A source may drop its
 * own data after an upload, and then the GPU copy is the only one, which ReadBack can turn into
 * CPU data again. Collect frees the copies of dead sources and Clear frees everything. These calls
 * need the context that owns the objects to be current.
 */
#include "platform/render/gpu_cache.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/log/log.h"

namespace rs {

// Zeroing the names makes a second call harmless and tells Upload to create new objects.
void GpuMesh::Release() {
    if (vao) gl::DeleteVertexArrays(1, &vao);
    if (vbo) gl::DeleteBuffers(1, &vbo);
    if (ibo) gl::DeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    indexCount = 0;
}

// Expects the vertex array and its vertex buffer to be bound already: glVertexAttribPointer
// records the buffer bound to GL_ARRAY_BUFFER at the time of the call.
void SetMeshVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    gl::EnableVertexAttribArray(3);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // 4..7: the per-instance model matrix, pointed at the frame's instance buffer per draw.
    for (GLuint i = 0; i < 4; ++i) {
        // A 4x4 matrix takes four consecutive attribute locations, one per column; a divisor of 1
        // advances them once per instance instead of once per vertex.
        gl::EnableVertexAttribArray(4 + i);
        gl::VertexAttribDivisor(4 + i, 1);
    }
}

GpuCache::~GpuCache() { Clear(); }

// Packs the separate arrays into interleaved vertices and replaces the contents of both buffers.
// Positions decide the vertex count; a shorter normal, uv or colour array is filled up with an
// upward normal, zero uv and white.
void GpuCache::Upload(GpuMesh& g, const MeshData& m) {
    std::vector<GpuVertex> verts(m.positions.size());
    const uint32_t white = 0xffffffffu;
    for (size_t i = 0; i < verts.size(); ++i) {
        GpuVertex& v = verts[i];
        Vec3 p = m.positions[i];
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0, 0};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        v.color = i < m.colors.size() ? PackRGBA8(m.colors[i]) : white;
    }
    // Indices past the vertices would read out of the buffer on some drivers: drop such triangles.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    // Testing t + 2 leaves out an incomplete last triangle: 7 indices give two triangles and the
    // seventh is ignored.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < verts.size() && m.indices[t + 1] < verts.size() && m.indices[t + 2] < verts.size())
            idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetMeshVertexLayout();
        // Bound while the vertex array is, because the index binding is part of its state. The
        // branch for an existing mesh therefore gets its index buffer back just by binding the
        // vertex array.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding does not change this mesh's vertex array.
    gl::BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = m.version;
    g.bounds = ComputeBounds(m);
    g.vertexBytes = verts.size() * sizeof(GpuVertex);
}

// Returns null when there is nothing to draw: no mesh, no positions, less than one triangle, or
// data that cannot be reached. Otherwise the pointer is to the cache's own entry, which Collect or
// Clear may remove.
GpuMesh* GpuCache::Mesh(const MeshPtr& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.expired()) {
        // The address was reused by a new mesh after the old one died.
        it->second.gpu.Release();
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (mesh->dataOnGpu && mesh->positions.empty()) {
        // Only a GPU copy holds the data: ours is drawn as it is; a rebuild (the version moved)
        // needs the data back first. Another renderer's copy cannot be reached from here.
        if (it == meshes_.end()) {
            // insert reports true only for an address not yet in the set, so the error is logged
            // once rather than at every draw.
            if (refusedMeshes_.insert(mesh.get()).second)
                LogError("render: mesh " + mesh->name + " is held by another renderer and is not drawn here");
            return nullptr;
        }
        if (it->second.gpu.vao && it->second.gpu.version == mesh->version) return &it->second.gpu;
        // On success the mesh has its arrays again and dataOnGpu is false; the version still
        // differs, so the code below uploads it anew.
        if (!ReadBack(*mesh, it->second.gpu)) return nullptr;
    }
    if (mesh->positions.empty() || mesh->indices.size() < 3) return nullptr;
    if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), MeshEntry{mesh, {}}).first;
    MeshEntry& e = it->second;
    if (e.gpu.vao == 0 || e.gpu.version != mesh->version) {
        Upload(e.gpu, *mesh);
        ++uploads_;
        if (mesh->releaseOnUpload) {
            MeshData& m = *mesh;
            // Swapping with an empty vector gives the memory back, where clear() would keep the
            // capacity.
            std::vector<Vec3>().swap(m.positions);
            std::vector<Vec3>().swap(m.normals);
            std::vector<Vec2>().swap(m.uvs);
            std::vector<Color>().swap(m.colors);
            std::vector<uint32_t>().swap(m.indices);
            m.dataOnGpu = true;
        }
    }
    return &e.gpu;
}

// Rebuilds the mesh arrays from the buffers. What returns is what Upload wrote: defaults in place
// of missing normals, uvs and colours, colours rounded to 8 bits, and no dropped triangles.
bool GpuCache::ReadBack(MeshData& m, const GpuMesh& g) {
    if (!g.vao || !g.vbo || !g.ibo) return false;
    const size_t vertexCount = g.vertexBytes / sizeof(GpuVertex);
    const size_t indexBytes = static_cast<size_t>(g.indexCount) * sizeof(uint32_t);
    // Mapped rather than read with glGetBufferSubData, which OpenGL ES lacks, and through the
    // copy-read target, which touches neither a vertex array's index binding nor the frame's.
    gl::BindBuffer(GL_COPY_READ_BUFFER, g.vbo);
    const void* vp = vertexCount ? gl::MapBufferRange(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(g.vertexBytes), GL_MAP_READ_BIT)
                                 : nullptr;
    if (vertexCount && !vp) {
        gl::BindBuffer(GL_COPY_READ_BUFFER, 0);
        return false;
    }
    m.positions.resize(vertexCount);
    m.normals.resize(vertexCount);
    m.uvs.resize(vertexCount);
    m.colors.resize(vertexCount);
    const auto* v = static_cast<const GpuVertex*>(vp);
    for (size_t i = 0; i < vertexCount; ++i) {
        m.positions[i] = {v[i].position[0], v[i].position[1], v[i].position[2]};
        m.normals[i] = {v[i].normal[0], v[i].normal[1], v[i].normal[2]};
        m.uvs[i] = {v[i].uv[0], v[i].uv[1]};
        m.colors[i] = UnpackRGBA8(v[i].color);
    }
    if (vp) gl::UnmapBuffer(GL_COPY_READ_BUFFER);
    gl::BindBuffer(GL_COPY_READ_BUFFER, g.ibo);
    const void* ip = indexBytes ? gl::MapBufferRange(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), GL_MAP_READ_BIT)
                                : nullptr;
    bool ok = !indexBytes || ip;
    if (ip) {
        const auto* idx = static_cast<const uint32_t*>(ip);
        m.indices.assign(idx, idx + g.indexCount);
        gl::UnmapBuffer(GL_COPY_READ_BUFFER);
    }
    gl::BindBuffer(GL_COPY_READ_BUFFER, 0);
    // Without the indices the vertices are discarded too. Empty positions with dataOnGpu still set
    // keep the mesh marked as held by the GPU, so a later call can try again.
    if (!ok) {
        m.positions.clear();
        m.normals.clear();
        m.uvs.clear();
        m.colors.clear();
        return false;
    }
    m.dataOnGpu = false;
    return true;
}

// Made at first use. The filters must be set because GL's default minifying filter expects mipmap
// levels, and a texture without them would be incomplete. Creating it changes the current texture
// binding.
GLuint GpuCache::white() {
    if (!white_) {
        gl::GenTextures(1, &white_);
        gl::BindTexture(GL_TEXTURE_2D, white_);
        const uint32_t px = 0xffffffffu;
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Returns a usable texture name in every case, with white in place of a texture that is absent,
// empty or unreachable. An up-to-date copy is returned without being bound, so the caller must not
// rely on the binding.
GLuint GpuCache::Texture(const TexturePtr& t) {
    if (!t || t->empty()) return white();
    auto it = textures_.find(t.get());
    // An expired source means that a new texture now lives at the old one's address; matching
    // versions would otherwise pass off the dead texture's picture as the new one's.
    if (it != textures_.end() && it->second.source.expired()) {
        gl::DeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it != textures_.end() && it->second.id && it->second.version == t->version && it->second.filter == t->filter &&
        it->second.wrap == t->wrap)
        return it->second.id;
    if (t->pixelsOnGpu && t->pixels.empty()) {
        // The pixels are in a GPU copy only: ours gives them back to work with; another
        // renderer's cannot be reached from here.
        if (it == textures_.end() || !ReadBack(*t, it->second)) {
            if (refused_.insert(t.get()).second)
                LogError("render: texture " + t->name + " is held by another renderer and is drawn white here");
            return white();
        }
    }
    if (!t->hasPixels()) return white();
    if (it == textures_.end()) it = textures_.emplace(t.get(), TextureEntry{t, 0, 0, 0, 0, FilterMode::Bilinear, WrapMode::Repeat, {}}).first;
    TextureEntry& e = it->second;
    bool same = e.id && e.width == t->width && e.height == t->height && e.filter == t->filter && e.wrap == t->wrap;
    // The rectangles are enough only for a copy made just before the first of them. With
    // dirtySince 7 and version 9, a copy at 7 takes the rectangles, while one at 5 has missed
    // earlier changes and is sent whole.
    if (same && !t->dirtyRects.empty() && e.version == t->dirtySince) {
        // Only some rectangles changed since this copy was made (painted textures): send those.
        gl::BindTexture(GL_TEXTURE_2D, e.id);
        UploadRects(*t, e);
        t->dirtyRects.clear();
        e.version = t->version;
        ++uploads_;
        return e.id;
    }
    if (!e.id) gl::GenTextures(1, &e.id);
    gl::BindTexture(GL_TEXTURE_2D, e.id);
    // A copy of the same size and filter takes the new pixels into the storage it has.
    UploadWhole(*t, e, !(e.width == t->width && e.height == t->height && e.version != 0 && e.filter == t->filter));
    bool mips = t->filter == FilterMode::Trilinear;
    // Only the minifying filter can use mipmap levels; GL accepts just nearest or linear for
    // magnifying.
    GLint minF = t->filter == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint magF = t->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->dirtyRects.clear();
    e.version = t->version;
    e.width = t->width;
    e.height = t->height;
    e.filter = t->filter;
    e.wrap = t->wrap;
    ++uploads_;
    // Cleared because the CPU pixels were just the source of the upload, then set again if they
    // are released below.
    t->pixelsOnGpu = false;
    if (t->releasePixelsOnUpload) {
        std::vector<uint8_t>().swap(t->pixels);
        t->pixelsOnGpu = true;
    }
    return e.id;
}

// Refuses a copy whose size differs from the texture's present one, since its pixels would not fit
// the new dimensions. Pixels come back from level 0 only.
bool GpuCache::ReadBack(rs::Texture& t, const TextureEntry& e) {
    if (!e.id || e.width != t.width || e.height != t.height || t.empty()) return false;
    // Through a framebuffer: glGetTexImage is not in OpenGL ES.
    GLint previous = 0;
    // Saved and restored so that a read-back in the middle of a frame leaves the caller's read
    // framebuffer bound.
    gl::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    if (!readFbo_) gl::GenFramebuffers(1, &readFbo_);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    gl::FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.id, 0);
    bool ok = gl::CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        t.pixels.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl::ReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        t.pixelsOnGpu = false;
    }
    // Detached so that the kept framebuffer holds no reference to a texture that may be deleted
    // later.
    gl::FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return ok;
}

// Works on the texture bound by the caller. `fresh` allocates storage for each level; otherwise
// the pixels are written over the existing levels, which is valid only when size and filter are
// unchanged, as a trilinear texture has levels that others lack.
void GpuCache::UploadWhole(const rs::Texture& t, TextureEntry& e, bool fresh) {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    auto level = [&](int i, int w, int h, const uint8_t* px) {
        if (fresh)
            gl::TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        else
            gl::TexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
        uploadedBytes_ += static_cast<size_t>(w) * h * 4;
    };
    level(0, t.width, t.height, t.pixels.data());
    if (t.filter != FilterMode::Trilinear) {
        e.mips.clear();
        return;
    }
    // The chain begins at the half-size picture, so its element 0 is GL level 1.
    std::vector<MipLevel> chain = MakeMipChain(t.pixels.data(), t.width, t.height);
    for (size_t i = 0; i < chain.size(); ++i)
        level(static_cast<int>(i + 1), chain[i].width, chain[i].height, chain[i].pixels.data());
    // Kept only for textures that have been changed by rectangles before.
    if (!e.mips.empty()) e.mips = std::move(chain);
}

// Sends each changed rectangle, then follows it down the mipmap levels, recomputing and sending
// only the part it touches. The texture must be bound and have its full storage.
void GpuCache::UploadRects(const rs::Texture& t, TextureEntry& e) {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    auto rect = [&](int level, int rowLength, const uint8_t* px, const PixelRect& r) {
        // `px` stays at the start of the level, and these settings make GL find the rectangle
        // inside it. In a picture 64 wide, a rectangle at x 8, y 4 starts at pixel 4 * 64 + 8 =
        // 264, and its rows lie 64 pixels apart.
        gl::PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        gl::PixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        gl::TexSubImage2D(GL_TEXTURE_2D, level, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, px);
        uploadedBytes_ += static_cast<size_t>(r.width) * r.height * 4;
    };
    bool mips = t.filter == FilterMode::Trilinear;
    // The first change by rectangles: the levels are worked out whole once (on the CPU only: the
    // GPU's copies differ from them just under the rectangles) and kept from then on.
    if (mips && e.mips.empty()) e.mips = MakeMipChain(t.pixels.data(), t.width, t.height);
    for (const PixelRect& r : t.dirtyRects) {
        rect(0, t.width, t.pixels.data(), r);
        if (!mips) continue;
        const uint8_t* above = t.pixels.data();
        int w = t.width, h = t.height;
        PixelRect changed = r;
        for (size_t i = 0; i < e.mips.size(); ++i) {
            // Each level is made from the one above it, so the returned rectangle becomes the
            // input for the next round, together with that level's pixels and size.
            changed = UpdateHalf(above, w, h, changed, e.mips[i]);
            if (changed.width <= 0 || changed.height <= 0) break;
            rect(static_cast<int>(i + 1), e.mips[i].width, e.mips[i].pixels.data(), changed);
            above = e.mips[i].pixels.data();
            w = e.mips[i].width;
            h = e.mips[i].height;
        }
    }
    // Unpack settings belong to the context, not the texture. UploadWhole sets only the alignment,
    // so values left here would make it read from the wrong place.
    gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gl::PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Frees copies whose source is gone, including those whose address is never asked for again.
// Erasing returns the next iterator, so the loop advances only when it keeps an entry.
void GpuCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            it->second.gpu.Release();
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            gl::DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Empties the cache, first returning data to living sources if `giveBack` is set. Reading must
// come before each deletion. Without loaded GL functions it returns at once, as the pointers it
// would call are null.
void GpuCache::Clear(bool giveBack) {
    if (!gl::loaded()) return;
    for (auto& [k, e] : meshes_) {
        // As for textures below: a mesh whose data only this copy holds gets it back.
        if (auto m = e.source.lock(); giveBack && m && m->dataOnGpu && m->positions.empty()) ReadBack(*m, e.gpu);
        e.gpu.Release();
    }
    for (auto& [k, e] : textures_) {
        // A texture still in use whose pixels only this copy holds gets them back, so that the
        // next renderer can upload it again.
        if (auto t = e.source.lock(); giveBack && t && t->pixelsOnGpu && t->pixels.empty()) ReadBack(*t, e);
        gl::DeleteTextures(1, &e.id);
    }
    meshes_.clear();
    textures_.clear();
    refused_.clear();
    refusedMeshes_.clear();
    if (white_) gl::DeleteTextures(1, &white_);
    white_ = 0;
    // Deleted after the loops because ReadBack uses this framebuffer and may create it there.
    if (readFbo_) gl::DeleteFramebuffers(1, &readFbo_);
    readFbo_ = 0;
}

// Reading resets the counter, so each call reports the bytes sent since the previous one.
size_t GpuCache::TakeUploadedBytes() {
    size_t n = uploadedBytes_;
    uploadedBytes_ = 0;
    return n;
}

// Meshes and textures share this count, and an update by rectangles adds one however many
// rectangles it sends.
int GpuCache::TakeUploadCount() {
    int n = uploads_;
    uploads_ = 0;
    return n;
}

}  // namespace rs
