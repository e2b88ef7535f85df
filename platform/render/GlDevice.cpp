/*
 * Carries out the renderer's drawing with OpenGL. Textures, targets and meshes keep their GL
 * objects in a slot of their own, filled on first use and refreshed when size or version changes,
 * while programs are compiled per shader and feature set. A frame starts with BeginFrame; then a
 * target is bound, globals are set, and UseMaterial precedes each draw. The device remembers the
 * state it last set and skips calls that would repeat it, so GL state changed elsewhere must be
 * recorded in the same fields. Deleted objects are queued and freed by CollectGarbage.
 */
#include "GlDevice.h"

#include "Engine.h"
#include "Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ec {

namespace {
// Each device takes the next number, so a slot filled by an earlier device is recognised by its
// serial and filled anew.
std::atomic<uint64_t> nextSerial{1};

// The GL texture behind a Texture2D. Its destructor only queues the name, because the owner may
// let go at a moment when no GL call should be made; once the device is gone nothing is queued. A
// filter or wrap of -1 means that sampling has not been set yet.
class GlTextureRes final : public GpuResource {
public:
    explicit GlTextureRes(std::shared_ptr<GlGarbage> g) : garbage(std::move(g)) { glGenTextures(1, &id); }
    ~GlTextureRes() override {
        if (garbage->alive)
            garbage->textures.push_back(id);
    }
    bool Alive() const override { return garbage->alive; }
    GLuint id = 0;
    int width = 0, height = 0;
    int filter = -1, wrap = -1;
    bool mips = false;
    bool isFloat = false;
    std::shared_ptr<GlGarbage> garbage;
};

// Framebuffer, colour texture and, once needed, depth texture of a RenderTexture, along with the
// size and format they were made for, which BindTarget compares to decide whether to rebuild.
class GlTargetRes final : public GpuResource {
public:
    explicit GlTargetRes(std::shared_ptr<GlGarbage> g) : garbage(std::move(g)) {}
    ~GlTargetRes() override { Release(); }
    // Queues the names and zeroes them, so BindTarget sees a missing framebuffer and makes new
    // ones, and a second call queues nothing twice.
    void Release() {
        if (!garbage->alive)
            return;
        if (fbo)
            garbage->framebuffers.push_back(fbo);
        if (color)
            garbage->textures.push_back(color);
        if (depth)
            garbage->textures.push_back(depth);
        fbo = color = depth = 0;
    }
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    int depthBits = 0;
    int filter = -1, wrap = -1;
    // Whether a picture was drawn since the storage was made; ReadPixels refuses a target without
    // one, and Blit does not take its direct copy from it.
    bool drawn = false;
    std::shared_ptr<GlGarbage> garbage;
};

// A mesh's vertex array with its vertex and index buffers. Instance matrices are not kept here:
// DrawMesh streams them for every draw.
class GlMeshRes final : public GpuResource {
public:
    explicit GlMeshRes(std::shared_ptr<GlGarbage> g) : garbage(std::move(g)) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    ~GlMeshRes() override {
        if (!garbage->alive)
            return;
        garbage->vertexArrays.push_back(vao);
        garbage->buffers.push_back(vbo);
        garbage->buffers.push_back(ibo);
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::shared_ptr<GlGarbage> garbage;
};

// The position in this list is the index into GlProgram::builtin, and SetProgramGlobals relies on
// it: 0 to 4 are the matrices in the order it uploads them, 5 to 11 the vectors. Reordering one
// without the other sends values to the wrong uniforms.
const char* kBuiltinNames[12] = {"ec_MatrixV",    "ec_MatrixP",        "ec_MatrixVP",     "ec_MatrixInvV",
                                 "ec_MatrixInvP", "ec_CameraPosition", "ec_ScreenParams", "ec_ClipPlanes",
                                 "ec_Time",       "ec_LightDirection", "ec_LightColor",   "ec_AmbientColor"};

// Used when the shader library is missing: enough to draw something recognisable.
const char* kFallbackVertex = R"(
uniform mat4 ec_MatrixVP;
in vec3 a_Position; in vec2 a_UV; in vec4 a_Color; in mat4 a_Instance;
out vec2 v_UV; out vec4 v_Color;
void main() { v_UV = a_UV; v_Color = a_Color; gl_Position = ec_MatrixVP * (a_Instance * vec4(a_Position, 1.0)); }
)";
const char* kFallbackFragment = R"(
uniform vec4 _Color; uniform sampler2D _MainTex;
in vec2 v_UV; in vec4 v_Color; out vec4 ec_FragColor;
void main() { ec_FragColor = _Color * v_Color * texture(_MainTex, v_UV); }
)";
// Makes one triangle that covers the whole target from the vertex number alone. Numbers 0, 1 and 2
// give p = (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3); the part on the
// screen has texture coordinates 0 to 1.
const char* kBlitVertex = R"(
out vec2 v_UV;
void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)); v_UV = p;
              gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }
)";
const char* kBlitFragment = R"(
uniform sampler2D _MainTex; in vec2 v_UV; out vec4 ec_FragColor;
void main() { ec_FragColor = texture(_MainTex, v_UV); }
)";

// Builds a shader in code with culling off. The declared defaults matter when it is drawn without
// a material: _Color is white, and the empty _MainTex makes SetMaterialUniforms bind the white
// texture.
std::shared_ptr<Shader> MakeShader(const char* name, const char* vs, const char* fs, BlendMode blend,
                                   bool zWrite, CompareFunction zTest) {
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->vertexSource = vs;
    s->fragmentSource = fs;
    s->blend = blend;
    s->zWrite = zWrite;
    s->zTest = zTest;
    s->cull = CullMode::Off;
    s->DeclareProperty("_Color", ShaderPropertyType::Color, Color::White());
    s->DeclareProperty("_MainTex", ShaderPropertyType::Texture, std::shared_ptr<Texture>());
    return s;
}

// The version line has to open the source, so it goes before the feature defines, and shader
// sources must not bring their own. The ES variant also sets default precisions, as fragment
// shaders there have none for floats.
std::string Prefix() {
    if (epoxy_is_desktop_gl())
        return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Returns 0 on failure and appends the reason to log, cut to the buffer's 4096 bytes; the failed
// shader object is deleted here. On success the caller owns the shader and deletes it after
// linking.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName, std::string& log) {
    GLuint s = glCreateShader(stage);
    std::string full = Prefix() + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetShaderInfoLog(s, sizeof(buf), nullptr, buf);
        log += std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + shaderName +
               "': " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Magnification has no mipmap modes in GL, so mips count only when minifying. A filter that is
// neither Point nor Trilinear, on a mipmapped texture, gives linear filtering within the nearest
// level.
GLenum GlFilter(int filter, bool mips, bool minify) {
    if (filter == static_cast<int>(FilterMode::Point))
        return minify && mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!minify || !mips)
        return GL_LINEAR;
    return filter == static_cast<int>(FilterMode::Trilinear) ? GL_LINEAR_MIPMAP_LINEAR
                                                             : GL_LINEAR_MIPMAP_NEAREST;
}

GLenum GlWrap(int wrap) {
    switch (static_cast<TextureWrapMode>(wrap)) {
    case TextureWrapMode::Repeat:
        return GL_REPEAT;
    case TextureWrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

// Disabled and unknown values end up as GL_ALWAYS, so the test lets everything pass.
GLenum GlCompare(CompareFunction f) {
    switch (f) {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The saturating operations stop at the ends of the range and the wrapping ones go round: in an
// 8-bit stencil 255 plus one stays 255 or becomes 0. Other values keep the stencil.
GLenum GlStencilOp(StencilOp op) {
    switch (op) {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrementSaturate:
        return GL_INCR;
    case StencilOp::DecrementSaturate:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::IncrementWrap:
        return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Works on the texture bound at the active unit, so the texture must be bound before the call.
void ApplySampling(GLuint target, int filter, int wrap, bool mips) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GlFilter(filter, mips, true)));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GlFilter(filter, mips, false)));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(GlWrap(wrap)));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(GlWrap(wrap)));
}

// Null when the target has no resources on this device yet, or only those of another device.
// Callers must allow for that; only BindTarget creates them.
GlTargetRes* TargetRes(const RenderTexture& rt, uint64_t serial) {
    GpuSlot& slot = rt.Gpu();
    if (slot.device != serial)
        return nullptr;
    return static_cast<GlTargetRes*>(slot.resource.get());
}

Color32 White32() {
    return {255, 255, 255, 255};
}
} // namespace

// Needs a current GL context. The dynamic vertex array serves streamed geometry, and the empty one
// serves full-screen triangles, which read no attributes although a core profile still wants a
// vertex array bound.
GlDevice::GlDevice() : serial(nextSerial++), garbage(std::make_shared<GlGarbage>()) {
    glGenVertexArrays(1, &dynamicVao);
    glGenVertexArrays(1, &emptyVao);

    fallbackShader = MakeShader("Hidden/Fallback", kFallbackVertex, kFallbackFragment, BlendMode::Alpha, true,
                                CompareFunction::LessEqual);
    // The library's shader wins when there is one; the copy in this file keeps blits working
    // without it.
    blitShader = Shader::Find("Hidden/Blit");
    if (!blitShader)
        blitShader = MakeShader("Hidden/Blit", kBlitVertex, kBlitFragment, BlendMode::Off, false,
                                CompareFunction::Always);
    uiShader = Shader::Find("UI/Default");
    if (!uiShader)
        uiShader = fallbackShader;
    // Front faces are clockwise, against GL's default, so back-face culling depends on meshes
    // being wound that way.
    glFrontFace(GL_CW);
    PixelReadback::SetCurrent(this);
}

// The GL context must still be current here, since names are deleted directly and through
// CollectGarbage.
GlDevice::~GlDevice() {
    if (PixelReadback::Current() == this)
        PixelReadback::SetCurrent(nullptr);
    // Emptying the pool first lets targets freed by it queue their names in time for the
    // CollectGarbage below.
    RenderTexture::ClearTemporaryPool();
    for (auto& [shader, p] : programs)
        if (p.id)
            glDeleteProgram(p.id);
    for (auto& set : streams)
        for (auto& st : set)
            glDeleteBuffers(1, &st.id);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &emptyVao);
    CollectGarbage();
    // Comes last: resources that outlive the device share this record and from now on neither
    // queue names nor count as alive.
    garbage->alive = false;
}

// Deletes everything the resource destructors have queued since the last call, in one GL call per
// kind.
void GlDevice::CollectGarbage() {
    GlGarbage& g = *garbage;
    if (!g.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    if (!g.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(g.vertexArrays.size()), g.vertexArrays.data());
    if (!g.framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(g.framebuffers.size()), g.framebuffers.data());
    g.textures.clear();
    g.buffers.clear();
    g.vertexArrays.clear();
    g.framebuffers.clear();
    // GL unbinds deleted textures and may hand out their names again. Without this reset a new
    // texture with an old name would look as if it were already bound.
    std::fill(std::begin(boundTextures), std::end(boundTextures), 0u);
}

// Copies data into the next buffer of this frame's set and leaves that buffer bound to target.
// Every call takes another buffer, so uploads within a frame do not overwrite each other, and the
// two sets take turns so that last frame's buffers are left alone while the GPU may still read
// them.
void GlDevice::Stream(GLenum target, const void* data, size_t bytes) {
    auto& set = streams[streamSet];
    if (nextStream == set.size()) {
        set.emplace_back();
        glGenBuffers(1, &set.back().id);
    }
    auto& s = set[nextStream++];
    glBindBuffer(target, s.id);
    // Growing only: new storage every frame would cost fresh pages (page faults) in software GL.
    if (bytes > s.capacity) {
        // At least doubles the storage: with a capacity of 1000, a request for 1200 bytes
        // allocates 2000, so slowly growing data does not reallocate every frame.
        s.capacity = std::max(bytes, s.capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Must run before the frame's first draw: it points the counters at s, which has to outlive the
// drawing, switches the stream buffers and frees what was dropped since the last frame.
void GlDevice::BeginFrame(FrameStats& s) {
    stats = &s;
    // Flips between set 0 and set 1.
    streamSet ^= 1;
    nextStream = 0;
    CollectGarbage();
    // Programs of shaders that are gone.
    for (auto it = programs.begin(); it != programs.end();) {
        // The table holds only weak handles, so it does not keep shaders alive; a program goes in
        // the first frame after its shader has.
        if (it->second.shader.expired()) {
            if (it->second.id)
                glDeleteProgram(it->second.id);
            if (currentProgram == &it->second)
                currentProgram = nullptr;
            it = programs.erase(it);
        } else {
            ++it;
        }
    }
    // With no program recorded, the first UseMaterial of the frame binds its own whatever was in
    // use before.
    currentProgram = nullptr;
    glUseProgram(0);
}

// Describes GlVertex to the vertex array bound at the time, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Locations 0 to 3 are the ones ProgramFor gives to
// the attribute names.
void GlDevice::SetupVertexLayout() {
    auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(3);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
}

// ---- programs
// -----------------------------------------------------------------------------------------------

GlProgram& GlDevice::ProgramFor(const std::shared_ptr<Shader>& shaderRef, uint32_t features) {
    // Finds or builds the program for one shader with one set of feature bits, so each combination
    // in use is compiled once. The result may be a failed program with ok false, which the caller
    // has to check.
    const Shader& shader = *shaderRef;
    const std::pair<const Shader*, uint32_t> key{&shader, features};
    auto it = programs.find(key);
    // The key is the shader's address; the weak handle tells a new shader at an old address apart.
    if (it != programs.end() && it->second.shader.lock() == shaderRef)
        return it->second;
    if (it != programs.end() && it->second.id)
        glDeleteProgram(it->second.id);
    GlProgram& p = programs[key];
    p = GlProgram{};
    p.shader = shaderRef;
    // The record may point at the very entry that was just reset.
    currentProgram = nullptr;
    std::string defines;
    // Bit i of features switches on feature i: a value of 5 defines the first and the third.
    for (size_t i = 0; i < std::min(shader.features.size(), Shader::kMaxFeatures); ++i)
        if (features >> i & 1u)
            defines += "#define " + shader.features[i].define + "\n";
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, defines + shader.vertexSource, shader.name, log);
    // The fragment stage is not tried after a failed vertex stage, so the log then tells only of
    // the first.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, defines + shader.fragmentSource, shader.name, log) : 0;
    if (vs && fs) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        // Locations have to be chosen before linking to take effect. They match SetupVertexLayout,
        // and a_Instance, being a 4x4 matrix, takes 4 to 7.
        glBindAttribLocation(p.id, 0, "a_Position");
        glBindAttribLocation(p.id, 1, "a_Normal");
        glBindAttribLocation(p.id, 2, "a_UV");
        glBindAttribLocation(p.id, 3, "a_Color");
        glBindAttribLocation(p.id, 4, "a_Instance");
        // Only desktop GL has this call; in ES 3.00 a single output goes to colour 0 by itself.
        if (epoxy_is_desktop_gl())
            glBindFragDataLocation(p.id, 0, "ec_FragColor");
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[4096];
            glGetProgramInfoLog(p.id, sizeof(buf), nullptr, buf);
            log += "linking '" + shader.name + "': " + buf;
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    // The linked program no longer needs the stage objects; GL keeps an attached one until its
    // program is deleted.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!p.id) {
        // Logged once: the failed program stays in the table until its shader goes.
        Log::Errorf("Shader '{}' does not compile; it is drawn with the fallback shader: {}", shader.name,
                    log);
        return p;
    }
    p.ok = true;
    // Setting a uniform acts on the program in use, and the sampler units are assigned below.
    glUseProgram(p.id);
    currentProgram = nullptr;
    // A built-in that the shader does not use gets -1, which SetProgramGlobals skips.
    for (int i = 0; i < 12; ++i)
        p.builtin[i] = glGetUniformLocation(p.id, kBuiltinNames[i]);
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        std::string n = name;
        // Built-ins are set from the camera globals, not from materials, so they stay out of the
        // property list.
        if (n.starts_with("ec_") || n.starts_with("gl_"))
            continue;
        // GL reports an array by its first element: "_Weights[0]" becomes "_Weights" so that it
        // matches the property's name.
        if (auto b = n.find('['); b != std::string::npos)
            n = n.substr(0, b);
        GlUniform u;
        u.location = glGetUniformLocation(p.id, name);
        u.type = type;
        u.propertyId = Shader::PropertyToID(n);
        if (type == GL_SAMPLER_2D) {
            // Samplers are numbered in the order GL lists them, and the unit is written once
            // because it never changes for this program.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
            // The depth texture comes from SetGlobals rather than from a material, so only its
            // unit is kept.
            if (n == "_CameraDepthTexture") {
                p.depthTextureUnit = u.unit;
                continue;
            }
        }
        p.properties.push_back(u);
    }
    glUseProgram(0);
    return p;
}

// ---- textures and targets
// -----------------------------------------------------------------------------------

GLuint GlDevice::TextureId(const Texture& t) {
    // Returns the GL name to sample t with, first creating, uploading or re-sampling whatever is
    // out of date. Render textures and ordinary textures share the slot but hold different
    // resource types, hence the split.
    GpuSlot& slot = t.Gpu();
    if (t.IsRenderTexture()) {
        const auto& rt = static_cast<const RenderTexture&>(t);
        GlTargetRes* res = TargetRes(rt, serial);
        if (!res || res->width != rt.Width() || res->height != rt.Height()) {
            // Sampled before anything drew into it: make it, cleared, and go back to the target in use.
            const RenderTexture* keep = boundTarget;
            GLint viewport[4];
            // BindTarget sets the viewport to the whole target, so the camera's own viewport is
            // saved here and put back afterwards.
            glGetIntegerv(GL_VIEWPORT, viewport);
            BindTarget(rt);
            Clear(true, Color::Clear(), true);
            if (keep) {
                BindTarget(*keep);
                glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            }
            res = TargetRes(rt, serial);
        }
        int filter = static_cast<int>(t.filterMode), wrap = static_cast<int>(t.wrapMode);
        // Filter and wrap can change on the texture at any time without a new version, so they are
        // compared at each use. Render textures have no mip levels.
        if (res->filter != filter || res->wrap != wrap) {
            BindTexture(0, res->color);
            ApplySampling(GL_TEXTURE_2D, filter, wrap, false);
            res->filter = filter;
            res->wrap = wrap;
        }
        return res->color;
    }
    const auto& tex = static_cast<const Texture2D&>(t);
    // Nothing of this texture is on this device: a new GL texture is made, and version 0 marks it
    // as never filled.
    if (slot.device != serial || !slot.resource) {
        slot.resource = std::make_unique<GlTextureRes>(garbage);
        slot.device = serial;
        slot.uploadedVersion = 0;
    }
    auto* res = static_cast<GlTextureRes*>(slot.resource.get());
    if (slot.uploadedVersion != tex.ContentVersion() && !tex.PixelsReleased()) {
        BindTexture(0, res->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Texture2D::PixelBlock block = tex.ChangedBlock();
        // Only the changed block is sent when the GPU copy has the same layout and no mip chain to
        // rebuild; the first upload, a new size or format, and mipmapped textures go whole.
        bool partial = slot.uploadedVersion != 0 && res->width == tex.Width() &&
                       res->height == tex.Height() && res->isFloat == tex.IsFloat() && !res->mips &&
                       !tex.HasMipmaps();
        GLenum type = tex.IsFloat() ? GL_FLOAT : GL_UNSIGNED_BYTE;
        const void* data = tex.IsFloat() ? static_cast<const void*>(tex.Floats().data())
                                         : static_cast<const void*>(tex.Bytes().data());
        if (partial) {
            if (!block.Empty()) {
                size_t texel = tex.IsFloat() ? sizeof(Color) : sizeof(Color32);
                // Byte offset of the block's first texel in the full image. For a block at x 3, y
                // 2 in a byte texture 100 wide it is (2 * 100 + 3) * 4 = 812.
                size_t first = (static_cast<size_t>(block.y) * tex.Width() + block.x) * texel;
                // Tells GL that rows lie a whole texture width apart in memory, not a block width.
                // It goes back to 0 afterwards, as other uploads pass tightly packed rows.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, tex.Width());
                glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.width, block.height, GL_RGBA, type,
                                static_cast<const uint8_t*>(data) + first);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, tex.IsFloat() ? GL_RGBA32F : GL_RGBA8, tex.Width(), tex.Height(),
                         0, GL_RGBA, type, data);
            res->mips = tex.HasMipmaps();
            if (res->mips)
                glGenerateMipmap(GL_TEXTURE_2D);
            res->width = tex.Width();
            res->height = tex.Height();
            res->isFloat = tex.IsFloat();
            // Forces the sampling to be set again below, because the right minifying filter
            // depends on whether there are mip levels now.
            res->filter = -1;
        }
        slot.uploadedVersion = tex.ContentVersion();
        // Only after the upload, since this clears the record of changes and the next call may
        // drop the pixels that data points into.
        const_cast<Texture2D&>(tex).MarkUploaded();
        const_cast<Texture2D&>(tex).ReleaseCpuPixelsAfterUpload();
    } else if (slot.uploadedVersion != tex.ContentVersion()) {
        // Pixels kept only here: the blocks written since go into the copy this device holds (a fresh
        // copy, of a texture released on another device, has nothing to add them to).
        auto blocks = const_cast<Texture2D&>(tex).TakeStagedBlocks();
        if (slot.uploadedVersion != 0) {
            BindTexture(0, res->id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            for (const Texture2D::StagedBlock& b : blocks)
                glTexSubImage2D(GL_TEXTURE_2D, 0, b.block.x, b.block.y, b.block.width, b.block.height,
                                GL_RGBA, GL_UNSIGNED_BYTE, b.pixels.data());
        }
        slot.uploadedVersion = tex.ContentVersion();
    }
    int filter = static_cast<int>(t.filterMode), wrap = static_cast<int>(t.wrapMode);
    if (res->filter != filter || res->wrap != wrap) {
        BindTexture(0, res->id);
        ApplySampling(GL_TEXTURE_2D, filter, wrap, res->mips);
        res->filter = filter;
        res->wrap = wrap;
    }
    return res->id;
}

// Binds through the record of what each unit holds and skips the call when id is already there.
// Units outside 0 to 15 are ignored.
void GlDevice::BindTexture(int unit, GLuint id) {
    if (unit < 0 || unit >= 16)
        return;
    if (boundTextures[unit] == id)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
    boundTextures[unit] = id;
}

// Makes rt the target of the following draws and sets the viewport to all of it; a caller that
// draws into a part calls SetViewport afterwards. Resources are made on first use and rebuilt when
// size, format or depth bits differ, which loses the old picture.
void GlDevice::BindTarget(const RenderTexture& rt) {
    GpuSlot& slot = rt.Gpu();
    if (slot.device != serial || !slot.resource) {
        slot.resource = std::make_unique<GlTargetRes>(garbage);
        slot.device = serial;
    }
    auto* res = static_cast<GlTargetRes*>(slot.resource.get());
    if (!res->fbo || res->width != rt.Width() || res->height != rt.Height() || res->format != rt.Format() ||
        res->depthBits != rt.DepthBufferBits()) {
        res->Release();
        res->width = rt.Width();
        res->height = rt.Height();
        res->format = rt.Format();
        res->depthBits = rt.DepthBufferBits();
        // New storage has undefined contents, so it must not be read back or copied as a picture.
        res->drawn = false;
        res->filter = res->wrap = -1;
        glGenFramebuffers(1, &res->fbo);
        glGenTextures(1, &res->color);
        BindTexture(0, res->color);
        GLenum internal = rt.Format() == RenderTextureFormat::ARGBFloat  ? GL_RGBA32F
                          : rt.Format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F
                                                                         : GL_RGBA8;
        // No pixels are passed, but GL still checks that the type suits the internal format.
        GLenum type = internal == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), res->width, res->height, 0, GL_RGBA,
                     type, nullptr);
        ApplySampling(GL_TEXTURE_2D, static_cast<int>(rt.filterMode), static_cast<int>(rt.wrapMode), false);
        res->filter = static_cast<int>(rt.filterMode);
        res->wrap = static_cast<int>(rt.wrapMode);
        glBindFramebuffer(GL_FRAMEBUFFER, res->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, res->color, 0);
        // The depth buffer comes with the first use of depth or stencil (EnsureDepth): a target only ever
        // drawn by full-screen passes, such as a pass's temporary texture, never needs one.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Errorf("RenderTexture '{}' ({}x{}) cannot be drawn into on this GPU", rt.name, res->width,
                        res->height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, res->fbo);
    }
    // Only the address is kept, so the render texture must live for as long as it is the bound
    // target.
    boundTarget = &rt;
    glViewport(0, 0, res->width, res->height);
}

// Gives the bound target its depth and stencil texture when a draw first needs one. Does nothing
// without a target, for a target that asked for no depth bits, or when the texture exists.
void GlDevice::EnsureDepth() {
    GlTargetRes* res = boundTarget ? TargetRes(*boundTarget, serial) : nullptr;
    if (!res || res->depthBits <= 0 || res->depth)
        return;
    glGenTextures(1, &res->depth);
    BindTexture(0, res->depth);
    // One packed format, 24 bits of depth and 8 of stencil, whatever number of bits was asked for.
    // It is a texture rather than a renderbuffer so that shaders can sample it as
    // _CameraDepthTexture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, res->width, res->height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, res->depth, 0);
    // It starts as a clear would leave it, over the whole target.
    if (state.scissor)
        glDisable(GL_SCISSOR_TEST);
    // Clear looks for the depth texture itself, so this works only after the name has been stored
    // in res. It also opens the depth mask, which is why ApplyState calls EnsureDepth before it
    // compares any state.
    Clear(false, {}, true);
    if (state.scissor)
        glEnable(GL_SCISSOR_TEST);
}

// Is 0 while the target has no depth texture yet, which SetMaterialUniforms takes as a cue to bind
// white.
GLuint GlDevice::DepthTextureOf(const RenderTexture& rt) {
    GlTargetRes* res = TargetRes(rt, serial);
    return res ? res->depth : 0;
}

void GlDevice::MarkDrawn(const RenderTexture& rt) {
    if (GlTargetRes* res = TargetRes(rt, serial))
        res->drawn = true;
}

void GlDevice::SetViewport(int x, int y, int w, int h) {
    glViewport(x, y, w, h);
}

// Clears the bound target within the scissor rectangle, if one is set; the viewport does not limit
// a clear.
void GlDevice::Clear(bool color, const Color& c, bool depth) {
    GLbitfield bits = 0;
    if (color) {
        // A clear obeys the write masks, so the colour mask is opened first, and the depth and
        // stencil masks likewise below.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        state.colorMask = 15;
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // A target without a depth buffer yet keeps none: the first draw that tests depth or stencil makes
    // one, cleared as this clear would leave it, so a frame that draws nothing costs no depth memory.
    GlTargetRes* res = boundTarget ? TargetRes(*boundTarget, serial) : nullptr;
    if (depth && res && res->depth) {
        glDepthMask(GL_TRUE);
        state.depthWrite = 1;
        glStencilMask(0xFF);
        state.stencil.writeMask = 0xFF;
        // 1.0 is the farthest depth, so the first thing drawn anywhere passes a Less or LessEqual
        // test.
        glClearDepth(1.0);
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

void GlDevice::PresentToWindow(const RenderTexture& rt, const GameViewport& vp, Vector2Int drawable,
                               const Color& bars) {
    // A target that was never bound on this device has nothing to show, and the window is left as
    // it is.
    GlTargetRes* res = TargetRes(rt, serial);
    if (!res)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, res->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The bars are cleared over the whole window, and the picture then covers its own part.
    if (!vp.Fills(drawable)) {
        glViewport(0, 0, drawable.x, drawable.y);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        state.colorMask = 15;
        glClearColor(bars.r, bars.g, bars.b, bars.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // At equal size each pixel is copied exactly; otherwise the picture is scaled with linear
    // filtering.
    const bool same = res->width == vp.width && res->height == vp.height;
    glBlitFramebuffer(0, 0, res->width, res->height, vp.x, vp.y, vp.x + vp.width, vp.y + vp.height,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window's framebuffer is bound now, so a target has to be bound again before more drawing
    // into textures.
    boundTarget = nullptr;
}

// ---- state ------------------------------------------------------------------------------------------------

void GlDevice::ApplyStencil(const StencilState& s) {
    if (state.stencil == s)
        return;
    if (!s.Enabled()) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GlCompare(s.compare), s.reference, s.readMask);
        // The stencil changes only where both the stencil and the depth test pass; failing either
        // one keeps the old value.
        glStencilOp(GL_KEEP, GL_KEEP, GlStencilOp(s.passOp));
        glStencilMask(s.writeMask);
    }
    if (s.colorMask != state.colorMask) {
        // The mask counts red as 8, green as 4, blue as 2 and alpha as 1: 15 writes everything, 14
        // leaves alpha alone, and 0 writes only to the stencil.
        glColorMask((s.colorMask & 8) != 0, (s.colorMask & 4) != 0, (s.colorMask & 2) != 0,
                    (s.colorMask & 1) != 0);
        state.colorMask = s.colorMask;
    }
    state.stencil = s;
}

// Brings blending, depth, culling and stencil in line with the shader and the mode, calling GL
// only for what differs from the record. Scene draws follow the shader; overlay interface ignores
// depth; interface inside a camera is tested against the scene's depth but never writes it.
void GlDevice::ApplyState(const Shader& shader, Mode mode, const StencilState* stencil) {
    const bool forUi = mode != Mode::Scene;
    // A draw that writes or tests depth, or uses the stencil, needs the buffer to exist. Others,
    // such as most full-screen passes, leave the target without one.
    if ((shader.zWrite && !forUi) || mode == Mode::UiInCamera ||
        (mode == Mode::Scene && shader.zTest != CompareFunction::Always &&
         shader.zTest != CompareFunction::Disabled) ||
        (stencil && stencil->Enabled()))
        EnsureDepth();
    int blend = static_cast<int>(shader.blend);
    if (blend != state.blend) {
        switch (shader.blend) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha is blended with factor one so the target gathers coverage: 0.5 over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light but leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already contains its alpha, so it is added without being multiplied
            // again.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            // Source times target: white leaves the picture unchanged and black turns it black.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        }
        state.blend = blend;
    }
    int depthWrite = shader.zWrite && !forUi ? 1 : 0;
    if (depthWrite != state.depthWrite) {
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        state.depthWrite = depthWrite;
    }
    int depthFunc = static_cast<int>(mode == Mode::UiOverlay    ? CompareFunction::Always
                                     : mode == Mode::UiInCamera ? CompareFunction::LessEqual
                                                                : shader.zTest);
    if (depthFunc != state.depthFunc) {
        auto f = static_cast<CompareFunction>(depthFunc);
        if (f == CompareFunction::Always || f == CompareFunction::Disabled) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GlCompare(f));
        }
        state.depthFunc = depthFunc;
    }
    // Interface quads may be mirrored or turned, so they are drawn from both sides; 0 stands for
    // no culling.
    int cull = forUi ? 0 : static_cast<int>(shader.cull);
    if (cull != state.cull) {
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == static_cast<int>(CullMode::Front) ? GL_FRONT : GL_BACK);
        }
        state.cull = cull;
    }
    // A draw without a stencil state gets the default one, so the settings of the previous draw do
    // not carry over.
    ApplyStencil(stencil ? *stencil : StencilState{});
}

// Limits drawing to r, in pixels from the target's bottom left, or lifts the limit when r is null.
void GlDevice::SetScissor(const Rect* r) {
    if (!r) {
        if (state.scissor)
            glDisable(GL_SCISSOR_TEST);
        state.scissor = false;
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // The corner is rounded down and the size up: x 10.6 with width 20.2 gives 10 and 21. Negative
    // sizes become 0, since GL rejects them.
    glScissor(static_cast<GLint>(std::floor(r->x)), static_cast<GLint>(std::floor(r->y)),
              static_cast<GLsizei>(std::max(0.0f, std::ceil(r->width))),
              static_cast<GLsizei>(std::max(0.0f, std::ceil(r->height))));
    state.scissor = true;
}

void GlDevice::SetDepthRange(float nearValue, float farValue) {
    glDepthRange(nearValue, farValue);
}

// Stores the camera's values without sending them. The raised stamp makes each program fetch them
// when it is next used, so programs that draw nothing cost nothing.
void GlDevice::SetGlobals(const CameraGlobals& g, const RenderTexture* depthSource) {
    globals = g;
    ++globalsStamp;
    // Looked up now, not at the draw: if the source has no depth texture at this moment, shaders
    // get white until SetGlobals is called again.
    depthTexture = depthSource ? DepthTextureOf(*depthSource) : 0;
}

void GlDevice::SetProgramGlobals(GlProgram& p) {
    if (p.globalsStamp == globalsStamp)
        return;
    p.globalsStamp = globalsStamp;
    // In the order of the first five built-in names. glm stores columns as GLSL does, so nothing
    // is transposed.
    const Matrix4x4* mats[5] = {&globals.view, &globals.projection, &globals.viewProjection,
                                &globals.inverseView, &globals.inverseProjection};
    for (int i = 0; i < 5; ++i)
        if (p.builtin[i] >= 0)
            glUniformMatrix4fv(p.builtin[i], 1, GL_FALSE, &(*mats[i])[0][0]);
    if (p.builtin[5] >= 0)
        glUniform3fv(p.builtin[5], 1, &globals.cameraPosition[0]);
    if (p.builtin[6] >= 0)
        glUniform4fv(p.builtin[6], 1, &globals.screenParams[0]);
    if (p.builtin[7] >= 0)
        glUniform4fv(p.builtin[7], 1, &globals.clipPlanes[0]);
    if (p.builtin[8] >= 0)
        glUniform4fv(p.builtin[8], 1, &globals.time[0]);
    if (p.builtin[9] >= 0)
        glUniform3fv(p.builtin[9], 1, &globals.lightDirection[0]);
    if (p.builtin[10] >= 0)
        glUniform3fv(p.builtin[10], 1, &globals.lightColor[0]);
    if (p.builtin[11] >= 0)
        glUniform3fv(p.builtin[11], 1, &globals.ambientColor[0]);
}

void GlDevice::SetMaterialUniforms(GlProgram& p, const Material* m, const Texture* mainTexture) {
    // Uniform values stay in a program, so they can be skipped when it last drew this same
    // material at this same version. Textures are still gone through each time, because units are
    // shared by all programs and a texture may have new contents.
    bool valuesCurrent = p.lastMaterial == m && m && p.lastMaterialVersion == m->Version();
    static const int mainTexId = Material::MainTexId();
    // Without a material the shader's declared defaults apply.
    std::shared_ptr<Shader> shader = m ? nullptr : p.shader.lock();
    for (const GlUniform& u : p.properties) {
        const MaterialValue* v = nullptr;
        if (m)
            v = m->Lookup(u.propertyId);
        else if (shader)
            if (const ShaderProperty* sp = shader->FindProperty(u.propertyId))
                v = &sp->defaultValue;
        if (u.type == GL_SAMPLER_2D) {
            const Texture* tex = nullptr;
            // The texture passed by the caller, such as a blit's source, takes the place of the
            // material's own _MainTex.
            if (u.propertyId == mainTexId && mainTexture)
                tex = mainTexture;
            else if (auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr)
                tex = t->get();
            // A missing texture becomes plain white, so a shader that multiplies by it shows its
            // tint unchanged.
            GLuint id = tex ? TextureId(*tex) : TextureId(*Texture2D::White());
            BindTexture(u.unit, id);
            continue;
        }
        if (valuesCurrent)
            continue;
        Vector4 vec{0, 0, 0, 0};
        float f = 0;
        int i = 0;
        Matrix4x4 mat(1.0f);
        // Fills every form the value can take, because the shader's type may differ from the
        // property's. A float of 2.5 gives the int 2 and a vector of four 2.5s; a colour read as a
        // float gives its red. A value not found leaves zeros and the identity matrix.
        if (v) {
            if (auto* c = std::get_if<Color>(v))
                vec = c->ToVec4(), f = c->r;
            else if (auto* x = std::get_if<Vector4>(v))
                vec = *x, f = x->x;
            else if (auto* fl = std::get_if<float>(v))
                f = *fl, i = static_cast<int>(*fl), vec = Vector4(*fl);
            else if (auto* in = std::get_if<int>(v))
                i = *in, f = static_cast<float>(*in), vec = Vector4(f);
            else if (auto* mm = std::get_if<Matrix4x4>(v))
                mat = *mm;
        }
        switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, f);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(u.location, i);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, vec.x, vec.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, vec.x, vec.y, vec.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, vec.x, vec.y, vec.z, vec.w);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, &mat[0][0]);
            break;
        default:
            break;
        }
    }
    // White reads as depth 1, the far plane, where there is no depth texture.
    if (p.depthTextureUnit >= 0)
        BindTexture(p.depthTextureUnit, depthTexture ? depthTexture : TextureId(*Texture2D::White()));
    p.lastMaterial = m;
    p.lastMaterialVersion = m ? m->Version() : 0;
}

// Prepares everything for the next draw: program, state, camera globals, then material values.
// False means that not even the fallback shader could be built, and the caller must then skip its
// draw.
bool GlDevice::UseMaterial(const Material* material, const Texture* mainTexture, Mode mode,
                           const StencilState* stencil) {
    const bool forUi = mode != Mode::Scene;
    const std::shared_ptr<Shader>* shader = material && material->shader() ? &material->shader() : nullptr;
    if (!shader)
        shader = forUi ? &uiShader : &fallbackShader;
    // The features depend on the material and the main texture, so one shader may use different
    // programs from draw to draw.
    GlProgram* p = &ProgramFor(*shader, (*shader)->FeaturesFor(material, mainTexture));
    if (!p->ok) {
        // The shader is swapped as well as the program, so ApplyState below uses the fallback's
        // blending and depth settings.
        shader = &fallbackShader;
        p = &ProgramFor(fallbackShader, 0);
        if (!p->ok)
            return false;
    }
    // Programs that ProgramFor has just compiled clear the record, so they are bound here too.
    if (currentProgram != p) {
        glUseProgram(p->id);
        currentProgram = p;
    }
    ApplyState(**shader, mode, stencil);
    SetProgramGlobals(*p);
    SetMaterialUniforms(*p, material, mainTexture);
    return true;
}

// ---- drawing
// ------------------------------------------------------------------------------------------------

void GlDevice::DrawMesh(const Mesh& mesh, std::span<const Matrix4x4> instances) {
    // Draws the mesh once per matrix in a single call, with the material set by UseMaterial before
    // it.
    if (instances.empty() || mesh.triangles().empty())
        return;
    GpuSlot& slot = mesh.Gpu();
    if (slot.device != serial || !slot.resource) {
        auto res = std::make_unique<GlMeshRes>(garbage);
        // The vertex array remembers the index buffer and the attribute layout set while it is
        // bound, so this setup is done once per mesh and device.
        glBindVertexArray(res->vao);
        glBindBuffer(GL_ARRAY_BUFFER, res->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, res->ibo);
        SetupVertexLayout();
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
            // Locations 4 to 7 move on once per instance instead of once per vertex; DrawMesh
            // points them at the streamed matrices.
            glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
        }
        glBindVertexArray(0);
        slot.resource = std::move(res);
        slot.device = serial;
        slot.uploadedVersion = 0;
    }
    auto* res = static_cast<GlMeshRes*>(slot.resource.get());
    if (slot.uploadedVersion != mesh.Version()) {
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& col = mesh.colors();
        std::vector<GlVertex> data(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            GlVertex& g = data[i];
            g.position[0] = v[i].x, g.position[1] = v[i].y, g.position[2] = v[i].z;
            // Shorter attribute lists are filled up: a normal pointing up, texture coordinate 0
            // and white, so that every vertex is complete.
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            g.normal[0] = nn.x, g.normal[1] = nn.y, g.normal[2] = nn.z;
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
            g.uv[0] = t.x, g.uv[1] = t.y;
            g.color = i < col.size() ? Color32::From(col[i]) : White32();
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, res->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GlVertex)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, res->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                     mesh.triangles().data(), GL_STATIC_DRAW);
        res->indexCount = static_cast<GLsizei>(mesh.triangles().size());
        slot.uploadedVersion = mesh.Version();
    }
    glBindVertexArray(res->vao);
    Stream(GL_ARRAY_BUFFER, instances.data(), instances.size_bytes());
    // One pointer per matrix column, at byte offsets 0, 16, 32 and 48. They are set for every draw
    // because Stream hands out a different buffer each time.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<void*>(sizeof(Vector4) * c));
    glDrawElementsInstanced(GL_TRIANGLES, res->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
    if (stats) {
        ++stats->drawCalls;
        // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        stats->triangles +=
            static_cast<int64_t>(res->indexCount / 3) * static_cast<int64_t>(instances.size());
    }
}

void GlDevice::DrawDynamic(std::span<const GlVertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.empty())
        return;
    UploadDynamic(vertices, indices);
    DrawDynamicRange(0, static_cast<uint32_t>(indices.size()));
}

// Sends geometry once for any number of DrawDynamicRange calls; the next upload replaces it.
void GlDevice::UploadDynamic(std::span<const GlVertex> vertices, std::span<const uint32_t> indices) {
    glBindVertexArray(dynamicVao);
    // The order matters: the vertex buffer must be bound before the layout is described, and the
    // index buffer must be bound while the vertex array is, because the array remembers it.
    Stream(GL_ARRAY_BUFFER, vertices.data(), vertices.size_bytes());
    SetupVertexLayout();
    Stream(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes());
    glBindVertexArray(0);
}

// Draws part of the last UploadDynamic, counted in indices, so one upload can be drawn with
// several materials or scissor rectangles.
void GlDevice::DrawDynamicRange(uint32_t firstIndex, uint32_t count) {
    if (count == 0)
        return;
    glBindVertexArray(dynamicVao);
    // Dynamic geometry is already in world (or screen) space: the instance matrix is the identity.
    for (int c = 0; c < 4; ++c)
        glVertexAttrib4f(static_cast<GLuint>(4 + c), c == 0, c == 1, c == 2, c == 3);
    // The start is given in bytes: index 6 lies at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    glBindVertexArray(0);
    if (stats) {
        ++stats->drawCalls;
        stats->triangles += static_cast<int64_t>(count / 3);
    }
}

// ---- passes
// -------------------------------------------------------------------------------------------------

void GlDevice::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material, int /*pass*/) {
    // Without a destination the picture goes to the camera's target. Once there is a target to
    // draw to, it is left bound, with a full viewport and no scissor.
    std::shared_ptr<RenderTexture> dst = destination ? destination : cameraTarget;
    if (!dst)
        return;
    std::shared_ptr<Texture> src = source;
    if (src && src == dst) {
        // Reading and writing one texture at once is undefined: copy it first.
        auto copy = GetTemporaryRT({dst->Width(), dst->Height(), dst->Format(), 0});
        // The inner call has two different textures, so it does not come back here.
        Blit(src, copy, nullptr, 0);
        src = copy;
    }
    BindTarget(*dst);
    SetScissor(nullptr);
    // A plain copy between targets of one size and format is a framebuffer blit: the same pixels without
    // running a shader over every one of them.
    if (!material && src && src->IsRenderTexture()) {
        const auto& from = static_cast<const RenderTexture&>(*src);
        GlTargetRes* in = TargetRes(from, serial);
        GlTargetRes* out = TargetRes(*dst, serial);
        // The source must already hold a drawn picture in the same size and format; otherwise the
        // shader path below scales, converts or supplies a cleared texture.
        if (in && in->fbo && in->drawn && out && in->width == out->width && in->height == out->height &&
            in->format == out->format && IsTemporary(from)) {
            // Out of a temporary texture the picture moves rather than being copied: the two swap their
            // colour images, and the temporary, about to go back to the pool, holds the target's old one.
            std::swap(in->color, out->color);
            // Filter and wrap are recorded per GL texture, so they travel with the colour images.
            std::swap(in->filter, out->filter);
            std::swap(in->wrap, out->wrap);
            // A framebuffer keeps the image attached to it, so both must be given their new one.
            // The destination comes second and so stays bound, as boundTarget says.
            glBindFramebuffer(GL_FRAMEBUFFER, in->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, in->color, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, out->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out->color, 0);
            MarkDrawn(*dst);
            return;
        }
        // A source that is not temporary must keep its picture, so its pixels are really copied.
        if (in && in->fbo && in->drawn && out && in->width == out->width && in->height == out->height &&
            in->format == out->format) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, in->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out->fbo);
            glBlitFramebuffer(0, 0, in->width, in->height, 0, 0, out->width, out->height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, out->fbo);
            MarkDrawn(*dst);
            if (stats) {
                ++stats->drawCalls;
                ++stats->passes;
            }
            return;
        }
    }
    std::shared_ptr<Material> plain;
    const Material* m = material;
    if (!m) {
        // Shared by all plain copies and made again when the blit shader is a different one, as
        // after a new device was created.
        static std::shared_ptr<Material> copyMaterial;
        if (!copyMaterial || copyMaterial->shader() != blitShader)
            copyMaterial = std::make_shared<Material>(blitShader);
        m = copyMaterial.get();
    }
    if (!UseMaterial(m, src ? src.get() : Texture2D::White().get()))
        return;
    // Full-screen passes ignore depth whatever the shader says.
    glDisable(GL_DEPTH_TEST);
    // -1 matches no comparison, so the next ApplyState sets the depth test again.
    state.depthFunc = -1;
    glDisable(GL_CULL_FACE);
    state.cull = 0;
    glBindVertexArray(emptyVao);
    // Three vertices without any buffer; the vertex shader makes its corners from the vertex
    // number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    MarkDrawn(*dst);
    if (stats) {
        ++stats->drawCalls;
        ++stats->passes;
    }
}

// Takes a texture from the shared pool and notes it, both for ReleaseTemporaries and so that Blit
// may move its picture away.
std::shared_ptr<RenderTexture> GlDevice::GetTemporaryRT(const RenderTextureDescriptor& desc) {
    auto rt = RenderTexture::GetTemporary(desc);
    temporaries.push_back(rt);
    return rt;
}

// True only for textures taken through GetTemporaryRT since the last release. Blit depends on this
// before it swaps images, since any other source has to stay intact.
bool GlDevice::IsTemporary(const RenderTexture& rt) const {
    return std::any_of(temporaries.begin(), temporaries.end(), [&](const auto& t) { return t.get() == &rt; });
}

// Gives the textures back to the pool, where they can be handed out again; a pass that kept one
// must not use it any more.
void GlDevice::ReleaseTemporaries() {
    for (auto& rt : temporaries)
        RenderTexture::ReleaseTemporary(rt);
    temporaries.clear();
}

// ---- read-back
// ----------------------------------------------------------------------------------------------

bool GlDevice::ReadPixels(const RenderTexture* rt, int x, int y, int w, int h, std::vector<Color32>& out) {
    // Reads the last frame when rt is null. False means there was nothing to read: no source, an
    // empty size, or a target not drawn on this device.
    const RenderTexture* source = rt ? rt : lastFrame.get();
    if (!source || w <= 0 || h <= 0)
        return false;
    GlTargetRes* res = TargetRes(*source, serial);
    if (!res || !res->fbo || !res->drawn)
        return false;
    // The result has the full size asked for, rows from the bottom up; pixels outside the target
    // stay transparent black.
    out.assign(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
    // With x -2, w 5 and a target 100 wide, x0 is 0 and x1 is 3: three columns are read and land
    // at column 2 of the result.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, res->width), y1 = std::min(y + h, res->height);
    // Wholly outside the target still counts as success, with every pixel clear.
    if (x1 <= x0 || y1 <= y0)
        return true;
    std::vector<Color32> block(static_cast<size_t>(x1 - x0) * (y1 - y0));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, res->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    // The block is only as wide as the part that was read, so it is copied row by row into its
    // place in the wider result.
    for (int yy = y0; yy < y1; ++yy)
        std::memcpy(&out[static_cast<size_t>(yy - y) * w + (x0 - x)],
                    &block[static_cast<size_t>(yy - y0) * (x1 - x0)],
                    static_cast<size_t>(x1 - x0) * sizeof(Color32));
    // The read framebuffer was changed above, so the bound target is restored for the drawing that
    // follows.
    if (boundTarget)
        if (GlTargetRes* b = TargetRes(*boundTarget, serial))
            glBindFramebuffer(GL_FRAMEBUFFER, b->fbo);
    return true;
}

// Reads the window itself, overlay included if one was drawn, rather than a render texture.
bool GlDevice::ReadWindowPixels(Vector2Int size, std::vector<Color32>& out) {
    if (size.x <= 0 || size.y <= 0)
        return false;
    out.assign(static_cast<size_t>(size.x) * size.y, Color32(0, 0, 0, 0));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer holds the picture before it is shown, and its contents are undefined after a
    // swap, so read before swapping.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (boundTarget)
        if (GlTargetRes* b = TargetRes(*boundTarget, serial))
            glBindFramebuffer(GL_FRAMEBUFFER, b->fbo);
    return true;
}

// Zero by zero while there is no last frame.
Vector2Int GlDevice::FrameSize() const {
    if (!lastFrame)
        return {0, 0};
    return {lastFrame->Width(), lastFrame->Height()};
}

} // namespace ec
