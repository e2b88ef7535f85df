// Costs of the renderer under Mesa's software GL (SDL's offscreen driver, no window shown):
//   - CPU time to submit a frame of 300 mesh renderers (the GPU's work is waited for outside the timing);
//   - a whole frame at 720x1280 of 200 lit cubes and one full-screen pass, through the engine and through a
//     bare GL program drawing the same (their ratio is the engine's overhead);
//   - a whole frame at 720x1280 of a scene like the game's (track, carts, scenery, dust, trails, a fog-like
//     pass and an interface overlay);
//   - launch to the first drawn frame (window, context, renderer, scene load, one frame).
// LP_NUM_THREADS (llvmpipe's rasteriser threads) is set to 2 unless given, as scripts/bench does: software
// GL spreads over every core and its timings are bimodal from run to run otherwise.

#include "AssetStore.h"
#include "BenchAssets.h"
#include "Camera.h"
#include "DrawPlan.h"
#include "Engine.h"
#include "GlRenderer.h"
#include "Light.h"
#include "Log.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "RenderFeature.h"
#include "RenderSettings.h"
#include "RenderTypes.h"
#include "Screen.h"
#include "TrailRenderer.h"
#include "UiFrame.h"
#include "Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

using namespace ec;

namespace {

// Size of the window and of the bare program's targets, so both sides fill the same number of
// pixels.
constexpr int kW = 720, kH = 1280;

// Rebuilds the view-space position from the depth by undoing the projection, then blends towards
// the fog colour by distance. At density 0.02 a point 50 away gets 1 - exp(-1), about 63 percent
// fog. The ec_ names come from the block that CommonGlsl puts in front.
const char* kFogFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _Color;
uniform float _FogDensity;
void main() {
    vec4 c = texture(_MainTex, v_UV);
    float d = texture(_CameraDepthTexture, v_UV).r;
    vec4 clip = vec4(v_UV * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec4 view = ec_MatrixInvP * clip;
    float dist = length(view.xyz / view.w);
    float f = 1.0 - exp(-_FogDensity * dist);
    ec_FragColor = vec4(mix(c.rgb, _Color.rgb, f), 1.0);
}
)";

// A fog-like full-screen pass: reads colour and depth, writes to a temporary, copies back.
class FogLikeFeature : public RenderFeature {
public:
    // Its fields are filled at three moments: the material in Create, the source in
    // AddRenderPasses and the temporary in Configure. Execute needs all three.
    class Pass : public RenderPass {
    public:
        std::shared_ptr<Material> material;
        std::shared_ptr<RenderTexture> source, temp;
        void Configure(CommandContext& cmd, const RenderTextureDescriptor& d) override {
            // Same size and format as the camera's target, so that copying there and back neither
            // scales nor converts the picture.
            temp = cmd.GetTemporaryRT({d.width, d.height, d.format, 0});
        }
        void Execute(CommandContext& cmd, const RenderingData& data) override {
            if (data.cameraType != CameraType::Game)
                return;
            material->SetMatrix("_InverseView", data.camera->cameraToWorldMatrix());
            // A texture cannot be reliably read while it is being drawn to, so the fogged picture
            // goes to the temporary first and is then copied back over the source.
            cmd.Blit(source, temp, material.get());
            cmd.Blit(temp, source);
        }
    } pass;
    // Works on a copy of the blit shader, so its other settings are kept and the shared original
    // is not altered. The colour and density set here are also written as constants in the bare
    // program's fog shader, and both must change together to stay comparable.
    void Create() override {
        auto blit = Shader::Find("Hidden/Blit");
        auto s = std::make_shared<Shader>(*blit);
        s->name = "Bench/Fog";
        // Order matters: the stage define first, then the common declarations, then the code that
        // uses them.
        s->fragmentSource = "#define EC_FRAGMENT\n" + CommonGlsl() + kFogFragment;
        s->DeclareProperty("_Color", ShaderPropertyType::Color, Color(0.75f, 0.89f, 1, 1));
        s->DeclareProperty("_FogDensity", ShaderPropertyType::Float, 0.02f);
        pass.material = std::make_shared<Material>(s);
    }
    // The colour target is fetched again whenever passes are gathered. The pass is a member of the
    // feature, so it lives on after being queued.
    void AddRenderPasses(PassQueue& q, const RenderingData&) override {
        pass.source = q.cameraColorTarget();
        q.EnqueuePass(pass);
    }
    // Cuts the shared declarations out of the unlit shader's source instead of repeating them. It
    // relies on that source having its stage define on the first line and declaring v_UV where its
    // own code begins, as kFogFragment declares v_UV itself.
    static std::string CommonGlsl() {
        auto lit = Shader::Find("Edgecart/Unlit");
        // The common block sits between the stage define and the shader's own code.
        const std::string& fs = lit->fragmentSource;
        // Skips the first line, the stage define, because Create writes its own.
        auto start = fs.find('\n') + 1;
        auto end = fs.find("in vec2 v_UV;");
        return fs.substr(start, end - start);
    }
};

// Holds the window and with it the GL context. On failure it marks the benchmark as skipped and
// leaves window null, so callers test it before going on. They declare it before anything that
// uses GL, so that it is destroyed last.
struct Gl {
    std::unique_ptr<Window> window;
    explicit Gl(benchmark::State& state) {
        WindowOptions o = WindowOptions::Hidden(kW, kH);
        o.offscreen = true;
        try {
            window = std::make_unique<Window>(o);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
};

// An engine with one scene, a render pipeline and a renderer drawing to the given window. The
// window is borrowed and has to outlive this object.
struct World {
    Engine engine;
    RenderPipeline pipeline;
    // Borrowed: the engine owns the renderer once SetRenderer has taken it. Kept for Finish and
    // Stats.
    GlRenderer* renderer = nullptr;
    World(Window& window) {
        Log::ClearSinks();
        // Each frame advances the scene by 1/60 s however long it took to draw, so particles and
        // trails develop alike on slow and fast machines.
        engine.SetFixedFrameTime(1.0f / 60);
        AssetStore::Install(engine, AssetsDir());
        RegisterRenderTypes();
        engine.NewScene("Bench");
        auto r = std::make_unique<GlRenderer>(window, pipeline);
        // Frames are drawn but not presented, which keeps the cost of showing them out of the
        // figures.
        r->SetPresent(false);
        // Taken before the move below, which leaves r empty.
        renderer = r.get();
        engine.SetRenderer(std::move(r));
    }
    Scene& scene() { return engine.ActiveScene(); }
    GameObject& Object(const char* name) { return scene().CreateObject(name); }
    std::shared_ptr<Material> Mat(const char* file) { return AssetStore::Get().Load<Material>(file); }

    // The position is set before LookAt, since the direction is worked out from where the camera
    // stands. Cubes200 and the bare program use the same eye, target and background colour.
    void CameraAndSun(Vector3 pos, Vector3 lookAt) {
        GameObject& cam = Object("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition(pos);
        cam.transform().LookAt(lookAt);
        cam.AddComponent<Camera>().backgroundColor = Color(0.55f, 0.78f, 0.98f, 1);
        GameObject& sun = Object("Sun");
        sun.transform().SetRotation(Quat::Euler(50, -30, 0));
        sun.AddComponent<Light>().intensity = 1.1f;
        Object("Settings").AddComponent<RenderSettings>();
    }
    // Position and scale are local. Without a parent they are world values, and with one they
    // follow it, as the parts of a cart do.
    GameObject& Prim(PrimitiveType t, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m,
                     Transform* parent = nullptr) {
        GameObject& go = CreatePrimitive(t, parent);
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalScale(scale);
        go.GetComponent<MeshRenderer>()->sharedMaterial = m;
        return go;
    }
};

// Ten rows of 20 cubes. Cube 45 is column 5 of row 2, at x = 5 - 9.5 = -4.5 and z = 2 * 1.5 - 5 =
// -2. The division i / 20 is a whole-number one on purpose. The bare program repeats this formula
// and has to be kept in step with it.
void Cubes200(World& w) {
    w.CameraAndSun({0, 8, -22}, {0, 0, 0});
    auto m = w.Mat("materials/Default.json");
    for (int i = 0; i < 200; ++i)
        w.Prim(PrimitiveType::Cube, {(i % 20) - 9.5f, 0, (i / 20) * 1.5f - 5}, Vector3(0.8f), m);
    w.pipeline.AddFeature(std::make_shared<FogLikeFeature>());
}

// Submit cost: the GPU's work is waited for between iterations, outside the timing.
void BM_SubmitFrame300Renderers(benchmark::State& state) {
    Gl gl(state);
    if (!gl.window)
        return;
    World w(*gl.window);
    w.CameraAndSun({0, 10, -40}, {0, 0, 0});
    // Three materials taken in turn, 100 cubes each, so neighbours in creation order differ and
    // the renderer has material changes to deal with.
    std::shared_ptr<Material> mats[3] = {w.Mat("materials/Default.json"), w.Mat("materials/Track.json"),
                                         w.Mat("materials/CartPlayer.json")};
    // Fifteen rows of 20, from x = -10 to 9 and z = -15 to 13.
    for (int i = 0; i < 300; ++i)
        w.Prim(PrimitiveType::Cube, {(i % 20) - 10.0f, 0, (i / 20) * 2.0f - 15}, Vector3(0.8f), mats[i % 3]);
    // One frame before the timing takes the first-use work, and Finish sees that none of it is
    // still running when the first timed frame starts.
    w.engine.Frame(1.0f / 60);
    w.renderer->Finish();
    // Sum of the renderer's own CPU time, reported as an average per frame. Set beside the
    // measured time it shows how much of Frame is spent outside the renderer.
    double renderMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        w.engine.Frame(1.0f / 60);
        auto t1 = std::chrono::steady_clock::now();
        // The clock covers Frame alone. This value counts because the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        renderMs += w.renderer->Stats().cpuMilliseconds;
        // Waits for the queued drawing. Without it the work would pile up and later frames would
        // be held up inside the timed part.
        w.renderer->Finish();
    }
    state.counters["renderMs"] = renderMs / static_cast<double>(state.iterations());
    // These two come from the last frame drawn, not from an average; the scene does not change
    // between frames.
    state.counters["drawCalls"] = w.renderer->Stats().drawCalls;
    state.counters["renderers"] = w.renderer->Stats().renderersDrawn;
}
BENCHMARK(BM_SubmitFrame300Renderers)->UseManualTime()->Unit(benchmark::kMillisecond);

// Measures building the list of what to draw, without a window or any GL. The grid and camera
// position match the submit benchmark, but all cubes share one material.
void BM_DrawPlan300Renderers(benchmark::State& state) {
    Engine engine;
    Log::ClearSinks();
    AssetStore::Install(engine, AssetsDir());
    RegisterRenderTypes();
    engine.NewScene("Plan");
    GameObject& cam = engine.ActiveScene().CreateObject("Camera");
    cam.transform().SetPosition({0, 10, -40});
    auto& c = cam.AddComponent<Camera>();
    auto m = AssetStore::Get().Load<Material>("materials/Default.json");
    for (int i = 0; i < 300; ++i) {
        GameObject& go = CreatePrimitive(PrimitiveType::Cube);
        go.transform().SetPosition({(i % 20) - 10.0f, 0, (i / 20) * 2.0f - 15});
        go.GetComponent<MeshRenderer>()->sharedMaterial = m;
    }
    // One plan is rebuilt throughout, as a camera drawn frame after frame would do, and not
    // constructed anew for each pass.
    DrawPlan plan;
    for (auto _ : state) {
        plan.Build(c);
        benchmark::DoNotOptimize(plan.opaque.data());
    }
}
BENCHMARK(BM_DrawPlan300Renderers)->Unit(benchmark::kMicrosecond);

void BM_Engine200LitCubesAndPass(benchmark::State& state) {
    Gl gl(state);
    if (!gl.window)
        return;
    World w(*gl.window);
    Cubes200(w);
    w.engine.Frame(1.0f / 60);
    w.renderer->Finish();
    for (auto _ : state) {
        w.engine.Frame(1.0f / 60);
        // Inside the timing here, unlike in the submit benchmark, because the drawing itself is
        // part of what is compared with the bare program.
        w.renderer->Finish();
    }
    state.counters["drawCalls"] = w.renderer->Stats().drawCalls;
}
BENCHMARK(BM_Engine200LitCubesAndPass)->Unit(benchmark::kMillisecond);

// ---- the bare program
// ---------------------------------------------------------------------------------------

GLuint CompileBare(const char* vs, const char* fs) {
    auto stage = [](GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        // The version has to be the first line of a shader, so it is added here. GL copies the
        // text during glShaderSource, so the local string may go away afterwards.
        std::string full = std::string("#version 330 core\n") + src;
        const char* t = full.c_str();
        glShaderSource(s, 1, &t, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Takes effect at linking, so it must come before glLinkProgram. Slots 0 and 1 are the ones
    // the vertex array fills with positions and normals; the full-screen programs have neither
    // name, which does no harm.
    glBindAttribLocation(p, 0, "pos");
    glBindAttribLocation(p, 1, "nrm");
    glLinkProgram(p);
    // An attached shader is only marked here and goes away with its program.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

void BM_Bare200LitCubesAndPass(benchmark::State& state) {
    Gl gl(state);
    if (!gl.window)
        return;
    // Turning normals with the model matrix itself is enough because each cube is scaled evenly;
    // the fragment shader restores their length.
    const char* litVs = R"(in vec3 pos; in vec3 nrm; uniform mat4 model; uniform mat4 vp; out vec3 n;
        void main() { n = mat3(model) * nrm; gl_Position = vp * model * vec4(pos, 1.0); })";
    // A face turned away from the light keeps 0.95 * 0.45, about 0.43 of full brightness.
    const char* litFs = R"(in vec3 n; uniform vec3 light; out vec4 o;
        void main() { float d = max(dot(normalize(n), light), 0.0); o = vec4(vec3(0.95) * (0.45 + d), 1.0); })";
    // Makes one triangle that covers the screen from the vertex number alone. Numbers 0, 1 and 2
    // give p = (0, 0), (2, 0), (0, 2), so corners (-1, -1), (3, -1), (-1, 3), and uv runs from 0
    // to 1 over the visible part.
    const char* passVs =
        R"(out vec2 uv; void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
        uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); })";
    const char* fogFs =
        R"(in vec2 uv; uniform sampler2D col; uniform sampler2D dep; uniform mat4 invP; out vec4 o;
        void main() { vec4 c = texture(col, uv); float d = texture(dep, uv).r;
        vec4 v = invP * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0); float f = 1.0 - exp(-0.02 * length(v.xyz / v.w));
        o = vec4(mix(c.rgb, vec3(0.75, 0.89, 1.0), f), 1.0); })";
    const char* copyFs =
        R"(in vec2 uv; uniform sampler2D col; out vec4 o; void main() { o = texture(col, uv); })";
    GLuint lit = CompileBare(litVs, litFs), fog = CompileBare(passVs, fogFs),
           copy = CompileBare(passVs, copyFs);

    // The engine's own cube is used, so both sides draw the same triangles. Positions and normals
    // are interleaved as six floats a vertex, hence the stride of 24 and the normal's offset of 12
    // below.
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    std::vector<float> verts;
    for (size_t i = 0; i < mesh->vertices().size(); ++i) {
        for (int k = 0; k < 3; ++k)
            verts.push_back(mesh->vertices()[i][k]);
        for (int k = 0; k < 3; ++k)
            verts.push_back(mesh->normals()[i][k]);
    }
    // The core profile refuses to draw without a vertex array bound, so the full-screen passes use
    // one with no attributes.
    GLuint vao, vbo, ibo, empty;
    glGenVertexArrays(1, &vao);
    glGenVertexArrays(1, &empty);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * 4), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    // This binding is stored in the vertex array, so vao must be bound at this point, and binding
    // vao later brings the indices back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles().size() * 4),
                 mesh->triangles().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));

    // Makes a framebuffer with a colour texture and, if depth is given, a depth texture too. Depth
    // is a texture because the fog shader samples it.
    auto target = [](GLuint& fbo, GLuint& color, GLuint* depth) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default filter expects mipmaps. With just one level the texture would count as
        // incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (depth) {
            glGenTextures(1, depth);
            glBindTexture(GL_TEXTURE_2D, *depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, kW, kH, 0, GL_DEPTH_STENCIL,
                         GL_UNSIGNED_INT_24_8, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, *depth, 0);
        }
    };
    // A receives the cubes and, at the end, the finished picture; B holds the fogged one in
    // between. These are the same two full-screen draws the engine's feature makes.
    GLuint fboA, colA, depA, fboB, colB;
    target(fboA, colA, &depA);
    target(fboB, colB, nullptr);
    Matrix4x4 view = glm::lookAt(Vector3(0, 8, -22), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix4x4 proj = glm::perspective(glm::radians(60.0f), static_cast<float>(kW) / kH, 0.3f, 1000.0f);
    // Undoes the projection alone, leaving positions relative to the eye, so their length is the
    // distance the fog needs.
    Matrix4x4 vp = proj * view, invP = glm::inverse(proj);
    // Points from the surface towards the light, as the dot product with the normal requires.
    Vector3 light = glm::normalize(Vector3(0.3f, 0.8f, -0.5f));

    // One complete frame. It sets each state it depends on, because the full-screen part at its
    // end leaves depth test and culling switched off.
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fboA);
        glViewport(0, 0, kW, kH);
        glEnable(GL_DEPTH_TEST);
        // Clearing the depth buffer obeys this mask, so it has to be on before glClear.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glClearColor(0.55f, 0.78f, 0.98f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(lit);
        glUniformMatrix4fv(glGetUniformLocation(lit, "vp"), 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(glGetUniformLocation(lit, "light"), 1, &light[0]);
        GLint modelLoc = glGetUniformLocation(lit, "model");
        glBindVertexArray(vao);
        for (int i = 0; i < 200; ++i) {
            // Worked out for each cube in each frame, so the bare program also pays for building
            // its matrices.
            Matrix4x4 model =
                glm::scale(glm::translate(Matrix4x4(1.0f), Vector3((i % 20) - 9.5f, 0, (i / 20) * 1.5f - 5)),
                           Vector3(0.8f));
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &model[0][0]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->triangles().size()), GL_UNSIGNED_INT,
                           nullptr);
        }
        // The covering triangle should be drawn whole, whatever depth or facing it has.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(empty);
        // The target changes to B before colA and depA are sampled, so no texture is read while it
        // is attached for drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, fboB);
        glUseProgram(fog);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colA);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, depA);
        glUniform1i(glGetUniformLocation(fog, "col"), 0);
        glUniform1i(glGetUniformLocation(fog, "dep"), 1);
        glUniformMatrix4fv(glGetUniformLocation(fog, "invP"), 1, GL_FALSE, &invP[0][0]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, fboA);
        glUseProgram(copy);
        // Unit 1 was selected last, while the copy shader reads its texture from unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colB);
        glUniform1i(glGetUniformLocation(copy, "col"), 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Waits for the drawing to end, as Finish does on the engine's side, so both timings
        // include it.
        glFinish();
    };
    // First-use costs fall on this untimed frame, as in the engine's benchmark.
    frame();
    for (auto _ : state)
        frame();
    // Deleted while the context is still there: gl was declared first and closes its window when
    // the function returns.
    GLuint textures[3] = {colA, depA, colB}, fbos[2] = {fboA, fboB}, buffers[2] = {vbo, ibo},
           vaos[2] = {vao, empty};
    glDeleteTextures(3, textures);
    glDeleteFramebuffers(2, fbos);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(2, vaos);
    glDeleteProgram(lit);
    glDeleteProgram(fog);
    glDeleteProgram(copy);
}
BENCHMARK(BM_Bare200LitCubesAndPass)->Unit(benchmark::kMillisecond);

// ---- a scene like the game's
// --------------------------------------------------------------------------------

void GameLikeScene(World& w) {
    w.CameraAndSun({0, 5, -9}, {0, 0, 8});
    auto grass = w.Mat("materials/Grass.json"), track = w.Mat("materials/Track.json"),
         rock = w.Mat("materials/Rock.json"), player = w.Mat("materials/CartPlayer.json"),
         rival = w.Mat("materials/CartRival.json"), wheel = w.Mat("materials/Wheel.json"),
         skin = w.Mat("materials/Skin.json"), green = w.Mat("materials/MarkerGreen.json"),
         red = w.Mat("materials/MarkerRed.json"), dust = w.Mat("materials/Dust.json"),
         sparks = w.Mat("materials/Sparks.json"), trailMat = w.Mat("materials/Trail.json");
    w.Prim(PrimitiveType::Plane, {0, -0.2f, 20}, {6, 1, 6}, grass);
    // Two lanes of 16 slabs. Each is 2.45 long at a spacing of 2.5, so thin gaps of 0.05 show
    // between them.
    for (int i = 0; i < 16; ++i) {
        w.Prim(PrimitiveType::Cube, {-1.3f, 0, i * 2.5f}, {2.4f, 0.3f, 2.45f}, track);
        w.Prim(PrimitiveType::Cube, {1.3f, 0, i * 2.5f}, {2.4f, 0.3f, 2.45f}, track);
    }
    w.Prim(PrimitiveType::Cube, {0, 0.2f, 25}, {5, 0.1f, 0.3f}, green);
    w.Prim(PrimitiveType::Cube, {0, 0.2f, 35}, {5, 0.1f, 0.3f}, red);
    // Sides alternate, every third object is a cube, and distance and size vary in small cycles.
    // Number 7 is a sphere at x = 4 + 2 = 6, z = 7.7, with scale 0.8 + 3 * 0.3 = 1.7.
    for (int i = 0; i < 40; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        w.Prim(i % 3 ? PrimitiveType::Sphere : PrimitiveType::Cube, {side * (4 + (i % 5)), 0.3f, i * 1.1f},
               Vector3(0.8f + (i % 4) * 0.3f), rock);
    }
    for (int c = 0; c < 2; ++c) {
        // The cart is an unscaled empty object, so its parts keep the sizes given to them.
        GameObject& cart = w.Object(c ? "RivalCart" : "PlayerCart");
        cart.transform().SetPosition({c ? 1.3f : -1.3f, 0.55f, 4});
        w.Prim(PrimitiveType::Cube, {0, 0.2f, 0}, {1.2f, 0.5f, 1.8f}, c ? rival : player, &cart.transform());
        // k % 2 picks the side and k / 2 the end: wheel 0 is at x -0.65, z -0.6 and wheel 3 at x
        // 0.65, z 0.6.
        for (int k = 0; k < 4; ++k) {
            GameObject& wh =
                w.Prim(PrimitiveType::Cylinder, {k % 2 ? 0.65f : -0.65f, -0.15f, k / 2 ? 0.6f : -0.6f},
                       {0.45f, 0.1f, 0.45f}, wheel, &cart.transform());
            // The cylinder stands along y, so a quarter turn about z lays its axle across the
            // cart.
            wh.transform().SetLocalRotation(Quat::Euler(0, 0, 90));
            auto& trail = wh.AddComponent<TrailRenderer>();
            trail.sharedMaterial = trailMat;
            trail.startWidth = 0.15f;
            trail.time = 1.5f;
        }
        w.Prim(PrimitiveType::Capsule, {0, 0.9f, -0.3f}, {0.5f, 0.45f, 0.5f}, c ? rival : player,
               &cart.transform());
        w.Prim(PrimitiveType::Sphere, {0, 1.55f, -0.3f}, Vector3(0.4f), skin, &cart.transform());
        GameObject& d = w.Object("Dust");
        d.transform().SetParent(&cart.transform(), false);
        d.transform().SetLocalPosition({0, -0.3f, -1});
        auto& ps = d.AddComponent<ParticleSystem>();
        ps.sharedMaterial = dust;
        ps.main.startLifetime = MinMaxFloat(0.6f, 1.2f);
        ps.main.startSpeed = MinMaxFloat(0.5f, 1.5f);
        ps.main.startSize = MinMaxFloat(0.3f, 0.7f);
        ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
        // At 80 a second and a mean life of 0.9 s, a cart's dust settles at about 72 particles.
        ps.emission.rateOverTime = 80;
        ps.colorOverLifetime.enabled = true;
        GameObject& s = w.Object("Sparks");
        s.transform().SetParent(&cart.transform(), false);
        auto& sp = s.AddComponent<ParticleSystem>();
        sp.sharedMaterial = sparks;
        sp.main.startLifetime = 0.4f;
        sp.main.startSize = 0.08f;
        sp.main.startSpeed = 3;
        // With a life of 0.4 s this keeps about 24 sparks alive for each cart.
        sp.emission.rateOverTime = 60;
    }
    w.pipeline.AddFeature(std::make_shared<FogLikeFeature>());
}

// Registers a source of interface quads for as long as it lives. The callback holds this object's
// address, so it must not be copied or moved after construction.
struct Overlay {
    UiDrawList list;
    int id = 0;
    Overlay() {
        // Panels, buttons and text-sized quads: about what the game's interface shows.
        for (int i = 0; i < 60; ++i) {
            // Six columns and ten rows, the first row with large quads. Quad 8 is column 2 of row
            // 1: x = 260, y = 100, 24 on a side.
            float x = 40 + (i % 6) * 110.0f, y = 60 + (i / 6) * 40.0f, s = i < 6 ? 90.0f : 24.0f;
            list.AddQuad(
                {}, {Vector3(x, y, 0), Vector3(x, y + s, 0), Vector3(x + s, y + s, 0), Vector3(x + s, y, 0)},
                {0, 0, 1, 1}, Color32(255, 255, 255, 200));
        }
        id = UiFrame::AddSource([this](UiFrame& f) { f.AddOverlay(list); });
    }
    // Without this the registered callback would go on pointing at a destroyed list.
    ~Overlay() { UiFrame::RemoveSource(id); }
};

void BM_GameLikeFrame720x1280(benchmark::State& state) {
    Gl gl(state);
    if (!gl.window)
        return;
    World w(*gl.window);
    GameLikeScene(w);
    Overlay overlay;
    // Half a second of scene time before the timing, enough for about 40 dust particles a cart.
    // The shortest dust life is 0.6 s, so the count still climbs during the first timed frames.
    w.engine.RunFrames(30, 1.0f / 60);
    w.renderer->Finish();
    for (auto _ : state) {
        w.engine.Frame(1.0f / 60);
        w.renderer->Finish();
    }
    state.counters["drawCalls"] = w.renderer->Stats().drawCalls;
    state.counters["renderers"] = w.renderer->Stats().renderersDrawn;
    // To look at what was measured: EDGECART_BENCH_SCREENSHOT=shot.png
    if (const char* shot = std::getenv("EDGECART_BENCH_SCREENSHOT"))
        w.renderer->SaveLastFrame(shot);
}
BENCHMARK(BM_GameLikeFrame720x1280)->Unit(benchmark::kMillisecond);

// Everything is created inside the loop with no pauses, so an iteration also includes closing the
// window and taking the scene down again.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Gl gl(state);
        if (!gl.window)
            return;
        World w(*gl.window);
        GameLikeScene(w);
        w.engine.Frame(1.0f / 60);
        // A frame counts as drawn once its GL work is done, not when it has been handed over.
        w.renderer->Finish();
    }
}
// A fixed ten launches, since each one opens a new window and context.
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // Comes before any window is opened, as the software rasteriser reads the variable when it
    // starts. The final 0 keeps a value that is already set.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    // Records the thread count in the report's header, so that results taken with different
    // settings can be told apart.
    benchmark::AddCustomContext("LP_NUM_THREADS", std::getenv("LP_NUM_THREADS"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
