/*
 * Records a frame's draw calls into one ViewRecord per view and turns them into OpenGL work once
 * the frame ends. OnBeginFrame empties the list, OnBeginView must come before any draw because the
 * draw callbacks append to the newest view, and OnEndFrame passes each record to DrawView, which
 * runs DrawMeshes and then DrawFlat. All of them share Impl: the GL names, the caches of sprites,
 * texts and run-time meshes, and two scratch arrays refilled for each view. The GL names are plain
 * integers, so the destructor has to delete them by hand.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <epoxy/gl.h>

#include "engine/log/Log.h"
#include "engine/render/FontRaster.h"
#include "engine/render/Mesh.h"
#include "engine/render/PngImage.h"
#include "engine/render/PrimitiveGeometry.h"

namespace engine {
namespace {

// Locations 0 to 2 advance per vertex and 3 to 8 per instance; Upload and DrawMeshes use the same
// numbers, so change them together. The four aModel vectors are the columns of the world matrix.
// Normals go through the inverse transpose so that they stay perpendicular to the surface under
// uneven scaling; the fragment shader normalises them again.
constexpr const char* MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aShine;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShine;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShine = aShine.rgb;
    gl_Position = uViewProjection * world;
}
)";

// The highlight is added only where the surface faces the light, so back sides don't shine. The
// fog factor f is the share of the surface colour that remains: with linear fog from 10 to 50, a
// point 30 away gets (50 - 30) / 40 = 0.5. When the end is not beyond the start, the division is
// avoided and fog becomes a hard step at uFogEnd. Fog changes the colour and leaves alpha as it
// was.
constexpr const char* MeshFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShine;
uniform sampler2D uTexture;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogMode;  // 0: none, 1: linear, 2: exponential, 3: exponential squared
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        vec3 toLight = -normalize(uLightDirection);
        float diffuse = max(dot(n, toLight), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
        if (diffuse > 0.0) {
            vec3 halfway = normalize(toLight + normalize(uCameraPosition - vWorld));
            rgb += vShine * uLightColor * pow(max(dot(n, halfway), 0.0), 32.0);
        }
    }
    if (uFogMode != 0) {
        float d = length(uCameraPosition - vWorld);
        float f = 1.0;
        if (uFogMode == 1) f = uFogEnd > uFogStart ? (uFogEnd - d) / (uFogEnd - uFogStart) : (d < uFogEnd ? 1.0 : 0.0);
        else if (uFogMode == 2) f = exp(-uFogDensity * d);
        else f = exp(-(uFogDensity * d) * (uFogDensity * d));
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Positions arrive already in world space, so there is no model matrix; that lets quads, texts and
// lines of one view share a single buffer.
constexpr const char* FlatVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* FlatFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// One vertex of the flat buffer. Create describes this layout to GL through offsetof, so a new or
// changed member needs its attribute set up there and in FlatVertexShader.
struct FlatVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// Per-instance data as it lies in the instance buffer: 24 floats, 96 bytes. DrawMeshes computes
// byte offsets from this layout. The fourth shine value is uploaded but the shader reads only the
// first three.
struct Instance {
    float model[16];
    float color[4];
    float shine[4];
};

// Returns 0 on failure with the compiler's log in error, cut to 1023 characters; the shader object
// is already deleted then. On success the caller owns the shader and error is left untouched.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on any failure, with everything made on the way deleted and the reason in error.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes. So this one
    // place serves both outcomes, and deleting the program later is enough.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Uploads pixels given with rows from the top, so that texture coordinate (0, 0) is the image's
// bottom-left corner, as interface coordinates are.
GLuint UploadTexture(const ImagePixels& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // GL takes the first row it is given as the bottom one, so the rows are reversed: in an image
    // three rows high, output row 0 comes from input row 2.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row, flipped.data() + static_cast<std::size_t>(y) * row);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a filter without them has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in pixels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// GL ignores the name 0, so a mesh that was never uploaded may be passed too. The reset to zero
// makes a later Upload generate new names.
void Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    mesh = GpuMesh{};
}

// Creates the GL objects on first use and refills the same ones afterwards, so a changed mesh
// keeps its names and any old contents are replaced.
void Upload(GpuMesh& gpu, const MeshGeometry& geometry) {
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers made below. DrawMeshes then needs to bind only the vertex array to get the mesh's
    // indices.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)), geometry.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)), geometry.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The instance attributes are only enabled here and set to advance once per instance. Their
    // pointers depend on the batch, so DrawMeshes sets them before each draw.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(geometry.indices.size());
}

void Put(float (&out)[4], Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The position of a view's camera in the world: the view matrix is a rigid motion.
Vector3 CameraPosition(const RenderMatrix& view) {
    const Vector3 t(view.At(0, 3), view.At(1, 3), view.At(2, 3));
    return {-(view.At(0, 0) * t.x + view.At(1, 0) * t.y + view.At(2, 0) * t.z),
            -(view.At(0, 1) * t.x + view.At(1, 1) * t.y + view.At(2, 1) * t.z),
            -(view.At(0, 2) * t.x + view.At(1, 2) * t.y + view.At(2, 2) * t.z)};
}

// A rasterised text. Texture 0 means the font could not render it; the entry is kept all the same,
// so the attempt isn't repeated every frame. lastFrame is the frame that last asked for it, by
// which OnEndFrame decides what to drop.
struct CachedText {
    GLuint texture = 0;
    int width = 0, height = 0;
    long lastFrame = 0;
};

using TextKey = std::tuple<std::string, int, int, int>;

// Quads and texts share one list so that their order relative to each other survives; separate
// lists would lose which one lies on top.
struct Item {
    std::variant<QuadDraw, TextDraw> draw;
};

struct ViewRecord {
    RenderView view;
    std::vector<MeshDraw> meshes;
    std::vector<Item> items;
    std::vector<LineDraw> lines;
};

}  // namespace

struct GlRenderer::Impl {
    std::filesystem::path contentDir;
    std::unique_ptr<FontRaster> font;
    GLuint meshProgram = 0, flatProgram = 0;
    GLuint white = 0;
    GpuMesh primitives[5];
    // The GL copy of a mesh built at run time. version is the mesh version that was uploaded, and
    // MeshFor compares it to see whether the copy is stale.
    struct RuntimeMesh {
        Ref<Mesh> mesh;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    std::vector<RuntimeMesh> runtimeMeshes;
    GLuint instanceBuffer = 0;
    GLuint flatVao = 0, flatBuffer = 0;
    GLuint fbo = 0, colorTarget = 0, depthTarget = 0;
    int targetWidth = 0, targetHeight = 0;
    std::map<std::string, GLuint> sprites;  // 0: the file could not be used
    std::map<TextKey, CachedText> texts;
    FrameInfo frame;
    std::vector<ViewRecord> views;
    // Scratch storage for DrawMeshes and DrawFlat, kept as members so that their memory is reused
    // from view to view.
    std::vector<Instance> instances;
    std::vector<FlatVertex> flat;
    long frameNumber = 0;
    int drawCalls = 0, lastDrawCalls = 0;
    bool hasFrame = false;

    void EnsureTarget(int width, int height);
    GLuint SpriteTexture(const Sprite* sprite);
    GpuMesh* MeshFor(const MeshDraw& draw);
    void DrawView(ViewRecord& record);
    void DrawMeshes(ViewRecord& record, const float* viewProjection);
    void DrawFlat(ViewRecord& record, const float* viewProjection);
    void PushText(const TextDraw& text, const float* viewProjection, GLuint& texture);
    // glUniform calls write to the program in use, so glUseProgram(program) must come first. A
    // name the program doesn't have gives location -1, which GL ignores without an error. The
    // matrix is stored by columns, hence no transpose.
    void Uniform(GLuint program, const char* name, const float* matrix) {
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, matrix);
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// The context is checked before any GL object is made, because the shaders and calls below need
// version 3.3. The objects belong to the context current during this call.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::filesystem::path contentDir, std::unique_ptr<FontRaster> font) {
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
        LogError("Render: the window's context is not OpenGL 3.3 or later (version " + std::to_string(epoxy_gl_version()) +
                 "); nothing can be drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::string error;
    impl->meshProgram = Link(MeshVertexShader, MeshFragmentShader, error);
    // The second program is tried only if the first was built, so a zero flatProgram stands for a
    // failure of either, and error holds the message of the one that failed.
    if (impl->meshProgram != 0) impl->flatProgram = Link(FlatVertexShader, FlatFragmentShader, error);
    if (impl->flatProgram == 0) {
        LogError("Render: the shaders can't be built: " + error);
        if (impl->meshProgram != 0) glDeleteProgram(impl->meshProgram);
        return nullptr;
    }
    impl->contentDir = std::move(contentDir);
    impl->font = std::move(font);
    // Multiplying by white changes nothing, so untextured draws and lines can use the same shaders
    // as textured ones.
    impl->white = UploadTexture(ImagePixels{1, 1, {255, 255, 255, 255}});
    // The index is the PrimitiveMesh value, and MeshFor looks meshes up by the same number. A new
    // shape needs both the array and this bound to grow.
    for (int shape = 0; shape < 5; ++shape) Upload(impl->primitives[shape], BuildPrimitive(static_cast<PrimitiveMesh>(shape)));
    glGenBuffers(1, &impl->instanceBuffer);
    glGenVertexArrays(1, &impl->flatVao);
    glGenBuffers(1, &impl->flatBuffer);
    // The flat layout is recorded once. DrawFlat refills the same buffer name each time, so these
    // pointers stay valid even though the storage is replaced.
    glBindVertexArray(impl->flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->flatBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// The context must still be current here. Sprites and texts whose entry holds 0 need no check,
// since GL skips that name.
GlRenderer::~GlRenderer() {
    Impl& s = *_impl;
    for (GpuMesh& mesh : s.primitives) Release(mesh);
    for (auto& entry : s.runtimeMeshes) Release(entry.gpu);
    for (auto& [path, texture] : s.sprites) glDeleteTextures(1, &texture);
    for (auto& [key, text] : s.texts) glDeleteTextures(1, &text.texture);
    glDeleteTextures(1, &s.white);
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteBuffers(1, &s.flatBuffer);
    glDeleteVertexArrays(1, &s.flatVao);
    glDeleteFramebuffers(1, &s.fbo);
    glDeleteTextures(1, &s.colorTarget);
    glDeleteRenderbuffers(1, &s.depthTarget);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.flatProgram);
}

int GlRenderer::LastFrameDrawCalls() const { return _impl->lastDrawCalls; }

// Makes the off-screen target on first use and gives it new storage when the frame size changes;
// otherwise it returns at once. New storage discards the old picture. The depth and stencil buffer
// is a renderbuffer because it is never sampled.
void GlRenderer::Impl::EnsureTarget(int width, int height) {
    if (fbo != 0 && width == targetWidth && height == targetHeight) return;
    if (fbo == 0) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colorTarget);
        glGenRenderbuffers(1, &depthTarget);
    }
    glBindTexture(GL_TEXTURE_2D, colorTarget);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depthTarget);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTarget, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthTarget);
    targetWidth = width;
    targetHeight = height;
}

// Never returns 0: a missing sprite, an empty path or an unusable file all give the white texture,
// so the draw shows its plain colour.
GLuint GlRenderer::Impl::SpriteTexture(const Sprite* sprite) {
    if (sprite == nullptr || sprite->Texture().empty()) return white;
    const auto found = sprites.find(sprite->Texture());
    if (found != sprites.end()) return found->second != 0 ? found->second : white;
    ImagePixels image;
    GLuint texture = 0;
    if (ReadPng(contentDir / sprite->Texture(), image)) texture = UploadTexture(image);
    // A failure is stored as 0, so a bad file is tried once and not on every draw. Entries are
    // keyed by path and live until the renderer is destroyed; a file changed on disk is not picked
    // up.
    sprites.emplace(sprite->Texture(), texture);
    return texture != 0 ? texture : white;
}

// A draw with no custom mesh, or whose custom mesh has gone, uses the primitive it names.
// Otherwise the GL copy is found by the mesh's address and uploaded again only when its version
// differs, so an unchanged mesh costs no upload.
GpuMesh* GlRenderer::Impl::MeshFor(const MeshDraw& draw) {
    const Mesh* mesh = draw.custom.Get();
    if (mesh == nullptr) return &primitives[static_cast<int>(draw.mesh)];
    for (RuntimeMesh& entry : runtimeMeshes) {
        if (entry.mesh.Get() != mesh) continue;
        if (entry.version != mesh->Version()) {
            Upload(entry.gpu, BuildFromMesh(*mesh));
            entry.version = mesh->Version();
        }
        return &entry.gpu;
    }
    RuntimeMesh entry;
    entry.mesh = draw.custom;
    entry.version = mesh->Version();
    Upload(entry.gpu, BuildFromMesh(*mesh));
    runtimeMeshes.push_back(entry);
    return &runtimeMeshes.back().gpu;
}

// Only stores the frame's data; no GL call is made until OnEndFrame. The new frame number makes
// every cached text count as unused until PushText marks it again.
void GlRenderer::OnBeginFrame(FrameInfo frame) {
    Impl& s = *_impl;
    s.frame = frame;
    s.views.clear();
    s.drawCalls = 0;
    ++s.frameNumber;
}

void GlRenderer::OnBeginView(const RenderView& view) { _impl->views.push_back(ViewRecord{view, {}, {}, {}}); }
void GlRenderer::OnDrawMesh(const MeshDraw& draw) { _impl->views.back().meshes.push_back(draw); }
void GlRenderer::OnDrawQuad(const QuadDraw& quad) { _impl->views.back().items.push_back(Item{quad}); }
void GlRenderer::OnDrawText(const TextDraw& text) { _impl->views.back().items.push_back(Item{text}); }
void GlRenderer::OnDrawLine(const LineDraw& line) { _impl->views.back().lines.push_back(line); }

// Works in four steps: drop dead meshes, sort the draws, upload all instances at once, then draw
// batch by batch. Returns early for a view with no meshes, leaving GL state alone.
void GlRenderer::Impl::DrawMeshes(ViewRecord& record, const float* viewProjection) {
    if (record.meshes.empty()) return;
    // Drop the run-time meshes that died since the last frame.
    for (auto it = runtimeMeshes.begin(); it != runtimeMeshes.end();) {
        if (it->mesh.Get() == nullptr) {
            Release(it->gpu);
            it = runtimeMeshes.erase(it);
        } else {
            ++it;
        }
    }
    // What a draw is sorted and batched by. order is its index in record.meshes, which leads back
    // to the full draw after sorting and keeps see-through draws in sequence.
    struct Keyed {
        GpuMesh* mesh;
        GLuint texture;
        bool opaque;
        std::size_t order;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(record.meshes.size());
    for (std::size_t i = 0; i < record.meshes.size(); ++i) {
        const MeshDraw& draw = record.meshes[i];
        // The draw colour's alpha alone decides: 1.0 counts as opaque, 0.99 as see-through. The
        // small margin absorbs rounding.
        keyed.push_back({MeshFor(draw), SpriteTexture(draw.texture.Get()), draw.color.a >= 0.999f, i});
    }
    // Opaque ones grouped by mesh and texture; see-through ones after them, in their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.opaque != b.opaque) return a.opaque;
        if (!a.opaque) return a.order < b.order;
        // Any consistent order will do here; what matters is that equal pairs end up next to each
        // other, because the batching loop only joins neighbours.
        return std::tie(a.mesh, a.texture) < std::tie(b.mesh, b.texture);
    });
    // Instances are written in sorted order, so each batch is one unbroken range of the buffer.
    instances.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const MeshDraw& draw = record.meshes[keyed[i].order];
        std::copy(draw.world.m.begin(), draw.world.m.end(), instances[i].model);
        Put(instances[i].color, draw.color);
        Put(instances[i].shine, draw.shine);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);

    const ViewLighting& light = record.view.lighting;
    glUseProgram(meshProgram);
    Uniform(meshProgram, "uViewProjection", viewProjection);
    glUniform1i(glGetUniformLocation(meshProgram, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(meshProgram, "uLit"), light.lit ? 1 : 0);
    glUniform3f(glGetUniformLocation(meshProgram, "uLightDirection"), light.lightDirection.x, light.lightDirection.y, light.lightDirection.z);
    glUniform3f(glGetUniformLocation(meshProgram, "uLightColor"), light.lightColor.r, light.lightColor.g, light.lightColor.b);
    glUniform3f(glGetUniformLocation(meshProgram, "uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    const Vector3 eye = CameraPosition(record.view.view);
    glUniform3f(glGetUniformLocation(meshProgram, "uCameraPosition"), eye.x, eye.y, eye.z);
    // The shader knows fog modes by number, so the values of fogMode must match its 1, 2 and 3; 0
    // turns fog off.
    glUniform1i(glGetUniformLocation(meshProgram, "uFogMode"), light.fog ? static_cast<int>(light.fogMode) : 0);
    glUniform3f(glGetUniformLocation(meshProgram, "uFogColor"), light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform1f(glGetUniformLocation(meshProgram, "uFogDensity"), light.fogDensity);
    glUniform1f(glGetUniformLocation(meshProgram, "uFogStart"), light.fogStart);
    glUniform1f(glGetUniformLocation(meshProgram, "uFogEnd"), light.fogEnd);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glActiveTexture(GL_TEXTURE0);

    std::size_t start = 0;
    // Each round draws the range from start to end. Opaque draws A A B give two batches, 0 to 2
    // and 2 to 3. A see-through draw always goes alone, even beside an equal one.
    while (start < keyed.size()) {
        std::size_t end = start + 1;
        if (keyed[start].opaque)
            while (end < keyed.size() && keyed[end].opaque && keyed[end].mesh == keyed[start].mesh && keyed[end].texture == keyed[start].texture) ++end;
        const Keyed& first = keyed[start];
        if (first.opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // See-through surfaces are tested against depth but don't write it, so one drawn
            // earlier can't hide another drawn after it.
            glDepthMask(GL_FALSE);
        }
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 has no base-instance draw, so the pointers themselves are moved to the
        // batch's first instance. For start = 3, base is 3 * 96 = 288 bytes and the colour begins
        // at 288 + 64 = 352.
        const std::size_t base = start * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, shine)));
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
        ++drawCalls;
        start = end;
    }
    // Clearing depth obeys the depth mask, so leaving it off after a see-through draw would stop
    // the next clear from working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Appends two triangles for the text to flat and sets texture to what they need. When nothing can
// be drawn, texture is 0 and flat is unchanged, which DrawFlat relies on. Corners run bottom-left,
// top-left, top-right, bottom-right.
void GlRenderer::Impl::PushText(const TextDraw& text, const float* viewProjection, GLuint& texture) {
    texture = 0;
    if (font == nullptr) return;
    const Vector3 bl = text.corners[0], tl = text.corners[1], br = text.corners[3];
    // A size that isn't positive falls back to the length of the rectangle's edge in world units.
    // The negated tests below also turn away NaN, which a plain <= 0 would let through.
    float width = text.size.x > 0 ? text.size.x : (br - bl).Magnitude();
    float height = text.size.y > 0 ? text.size.y : (tl - bl).Magnitude();
    if (!(width > 0) || !(height > 0)) return;
    // Pixels of the frame per unit of the rectangle, so glyphs are drawn at the size they show.
    auto toPixels = [&](Vector3 p) {
        // Goes from world to clip space, then divides by w. Clip coordinates span 2 across the
        // frame, hence the half. The offset to the frame's corner is left out because only the
        // difference of two points is used.
        const float* m = viewProjection;
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const float safeW = std::fabs(w) > 1e-6f ? w : 1e-6f;
        return Vector2(x / safeW * 0.5f * static_cast<float>(frame.width), y / safeW * 0.5f * static_cast<float>(frame.height));
    };
    // A rectangle 200 units wide that covers 400 pixels has scale 2: font size 14 is rasterised at
    // 28 pixels and wraps at 400. A raster 120 pixels wide is then placed as 60 units.
    float scale = (toPixels(br) - toPixels(bl)).Magnitude() / width;
    // std::clamp passes NaN through, and rounding it to an integer would have no defined result.
    if (!std::isfinite(scale)) return;
    scale = std::clamp(scale, 0.05f, 8.0f);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(width * scale)) : 0;
    // Alignment counts row by row in a grid of three: 5 gives column 2 and band 1, the right edge
    // at middle height.
    const int column = static_cast<int>(text.alignment) % 3, band = static_cast<int>(text.alignment) / 3;
    // The key holds what changes the raster. Colour is applied per vertex and the vertical band
    // only moves the rectangle, so texts that differ in just these share a texture.
    const TextKey key{text.text, pixelSize, wrapWidth, column};
    auto found = texts.find(key);
    if (found == texts.end()) {
        ImagePixels raster;
        CachedText cached;
        if (font->Render(text.text, pixelSize, wrapWidth, static_cast<LineAlign>(column), raster)) {
            cached.texture = UploadTexture(raster);
            cached.width = raster.width;
            cached.height = raster.height;
        }
        found = texts.emplace(key, cached).first;
    }
    // Marked before the check for 0, so a text that failed to render also stays cached while it is
    // still asked for.
    found->second.lastFrame = frameNumber;
    if (found->second.texture == 0) return;
    const float w = static_cast<float>(found->second.width) / scale, h = static_cast<float>(found->second.height) / scale;
    // Offsets from the bottom-left corner in rectangle units. Centred, a text 60 wide in a width
    // of 200 starts at 70. A text larger than its rectangle gets a negative offset when centred
    // and sticks out on both sides.
    const float x = column == 0 ? 0 : column == 1 ? (width - w) * 0.5f : width - w;
    const float y = band == 0 ? height - h : band == 1 ? (height - h) * 0.5f : 0;
    // World vectors for one unit along the rectangle's edges, so the text follows a turned or
    // tilted rectangle.
    const Vector3 ux = (br - bl) * (1 / width), uy = (tl - bl) * (1 / height);
    const Vector3 p0 = bl + ux * x + uy * y;
    const Vector3 corners[4] = {p0, p0 + uy * h, p0 + ux * w + uy * h, p0 + ux * w};
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int index : {0, 1, 2, 0, 2, 3}) {
        FlatVertex v{{corners[index].x, corners[index].y, corners[index].z}, {uvs[index][0], uvs[index][1]}, {}};
        Put(v.color, text.color);
        flat.push_back(v);
    }
    texture = found->second.texture;
}

// Gathers everything into flat first, quads and texts and then lines, and uploads it once. Drawing
// goes the other way round: lines before the interface.
void GlRenderer::Impl::DrawFlat(ViewRecord& record, const float* viewProjection) {
    if (record.items.empty() && record.lines.empty()) return;
    flat.clear();
    // A range of vertices in flat drawn with one texture.
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    std::vector<Run> runs;
    for (const Item& item : record.items) {
        const auto before = static_cast<GLint>(flat.size());
        GLuint texture = white;
        if (const auto* quad = std::get_if<QuadDraw>(&item.draw)) {
            texture = SpriteTexture(quad->sprite.Get());
            const Rect& uv = quad->uv;
            const float uvs[4][2] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const Vector3& p = quad->corners[static_cast<std::size_t>(index)];
                FlatVertex v{{p.x, p.y, p.z}, {uvs[index][0], uvs[index][1]}, {}};
                Put(v.color, quad->color);
                flat.push_back(v);
            }
        } else {
            PushText(std::get<TextDraw>(item.draw), viewProjection, texture);
            // No vertices were added in this case, so the runs before and after still touch and
            // may be joined.
            if (texture == 0) continue;
        }
        const auto count = static_cast<GLsizei>(static_cast<GLint>(flat.size()) - before);
        // Only neighbours are joined, which keeps the drawing order. Two quads with texture A, a
        // text and another A quad give runs of 12, 6 and 6 vertices, not one run for all of A.
        if (!runs.empty() && runs.back().texture == texture) {
            runs.back().count += count;
        } else {
            runs.push_back({texture, before, count});
        }
    }
    const auto lineStart = static_cast<GLint>(flat.size());
    for (const LineDraw& line : record.lines)
        for (const Vector3& p : {line.start, line.end}) {
            FlatVertex v{{p.x, p.y, p.z}, {0, 0}, {}};
            Put(v.color, line.color);
            flat.push_back(v);
        }
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), flat.data(), GL_STREAM_DRAW);
    glUseProgram(flatProgram);
    Uniform(flatProgram, "uViewProjection", viewProjection);
    glUniform1i(glGetUniformLocation(flatProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!record.lines.empty()) {
        // Lines are hidden by nearer opaque meshes, which have written their depth by now.
        glEnable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, white);
        glDrawArrays(GL_LINES, lineStart, static_cast<GLsizei>(record.lines.size() * 2));
        ++drawCalls;
    }
    // The interface is drawn over what is there, in its order.
    glDisable(GL_DEPTH_TEST);
    for (const Run& run : runs) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++drawCalls;
    }
    glBindVertexArray(0);
}

// A view with any other clear setting keeps colour and depth from the views before it and is drawn
// over them.
void GlRenderer::Impl::DrawView(ViewRecord& record) {
    const RenderView& view = record.view;
    if (view.clear == ViewClear::ColorAndDepth) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ViewClear::Depth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Matrices apply from right to left: a world point goes through the view first, then the
    // projection.
    const RenderMatrix viewProjection = view.projection * view.view;
    DrawMeshes(record, viewProjection.m.data());
    DrawFlat(record, viewProjection.m.data());
}

void GlRenderer::OnEndFrame() {
    Impl& s = *_impl;
    s.EnsureTarget(s.frame.width, s.frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, s.frame.width, s.frame.height);
    // These states would affect drawing, clearing or the final copy, so they are set afresh in
    // case other code in the same context changed them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Nothing of the last frame shows where no view clears.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (ViewRecord& record : s.views) s.DrawView(record);
    // Source and destination have the same size, so pixels are copied one to one. Only the copy
    // goes to the window; the off-screen picture stays for OnReadPixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.frame.width, s.frame.height, 0, 0, s.frame.width, s.frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Texts not drawn this frame give back their textures.
    for (auto it = s.texts.begin(); it != s.texts.end();) {
        if (it->second.lastFrame != s.frameNumber) {
            glDeleteTextures(1, &it->second.texture);
            it = s.texts.erase(it);
        } else {
            ++it;
        }
    }
    // Published only now, so LastFrameDrawCalls keeps reporting the finished frame while the next
    // one is being recorded.
    s.lastDrawCalls = s.drawCalls;
    s.views.clear();
    s.hasFrame = true;
}

// Returns false, with out untouched, until a first frame has ended.
bool GlRenderer::OnReadPixels(FramePixels& out) {
    Impl& s = *_impl;
    if (!s.hasFrame || s.fbo == 0) return false;
    // The target's size is used and not frame's, because a new frame of another size may have
    // begun while the target still holds the last one.
    out.width = s.targetWidth;
    out.height = s.targetHeight;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // glReadPixels delivers the bottom row first; the copy reverses this so that out.rgba starts
    // with the top row, the same order UploadTexture takes.
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(bottomUp.size());
    for (int y = 0; y < out.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(out.height - 1 - y) * row, row, out.rgba.data() + static_cast<std::size_t>(y) * row);
    // The screen is opaque, whatever alpha the blending left.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace engine
