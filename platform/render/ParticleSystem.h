#pragma once
// ParticleSystem: emits, moves and draws particles. Settings come in modules as in most engines: main
// (duration, looping, start lifetime, speed, size, rotation and colour, gravity, simulation space,
// play on activation, maximum count), emission (rate per second, bursts at given times of the cycle),
// shape (where particles start and which way they fly), colour and size over lifetime. The system
// simulates in its LateUpdate by the frame time, so it behaves the same headless; it draws camera-facing
// quads, and all particles of all systems that share a material go in one draw call.
//
// States: Play starts a stopped system from time 0 (a playing one goes on, a paused one resumes); Stop
// ends emission at once
// (StopEmittingAndClear also removes the particles): from then on the system is not playing, and it is
// stopped once its last particle died. A non-looping system stops emitting after its duration and is no
// longer playing once its particles died. Deactivating the object clears it; activating it plays it
// again when playOnAwake is set. Play, Stop and Clear reach child systems too unless asked not to.
// Random draws come from the system's own generator (seeded by randomSeed, reset by Play), never from the
// game's Random, so particles do not disturb game logic.

#include "AnimationCurve.h"
#include "MinMaxColor.h"
#include "MinMaxFloat.h"
#include "Particle.h"
#include "RendererComponent.h"

#include <cstdint>
#include <vector>

namespace ec {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10, Edge = 12 };

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    static constexpr std::array<std::pair<int, const char*>, 2> values{{{0, "Local"}, {1, "World"}}};
};
template <>
struct EnumNames<ParticleSystemShapeType> {
    static constexpr std::array<std::pair<int, const char*>, 6> values{
        {{0, "Sphere"}, {2, "Hemisphere"}, {4, "Cone"}, {5, "Box"}, {10, "Circle"}, {12, "Edge"}}};
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 10;
    int cycles = 1;         // 0 repeats for ever
    float interval = 0.01f; // between cycles
    float probability = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("count", count);
        v.Field("cycles", cycles);
        v.Field("interval", interval);
        v.Field("probability", probability);
    }
};

class ParticleSystem : public RendererComponent {
    EC_COMPONENT(ParticleSystem, RendererComponent)
    ParticleSystem() : RendererComponent(RendererKind::Particles) {}

    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        MinMaxFloat startLifetime{5};
        MinMaxFloat startSpeed{5};
        MinMaxFloat startSize{1};
        MinMaxFloat startRotation{0}; // degrees
        MinMaxColor startColor{Color::White()};
        float gravityModifier = 0; // times the world's gravity (9.81 down)
        float drag = 0;            // fraction of speed lost per second
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool playOnAwake = true;
        int maxParticles = 1000;

        template <class V>
        void Reflect(V& v) {
            v.Field("duration", duration);
            v.Field("loop", loop);
            v.Field("startDelay", startDelay);
            v.Field("startLifetime", startLifetime);
            v.Field("startSpeed", startSpeed);
            v.Field("startSize", startSize);
            v.Field("startRotation", startRotation);
            v.Field("startColor", startColor);
            v.Field("gravityModifier", gravityModifier);
            v.Field("drag", drag);
            v.Field("simulationSpace", simulationSpace);
            v.Field("simulationSpeed", simulationSpeed);
            v.Field("playOnAwake", playOnAwake);
            v.Field("maxParticles", maxParticles);
        }
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxFloat rateOverTime{10};
        std::vector<ParticleBurst> bursts;

        template <class V>
        void Reflect(V& v) {
            v.Field("enabled", enabled);
            v.Field("rateOverTime", rateOverTime);
            v.Field("bursts", bursts);
        }
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25;          // cone half-angle, degrees
        float radius = 1;          // sphere, hemisphere, cone base, circle, edge half-length
        float radiusThickness = 1; // 0 emits from the surface only, 1 from the whole volume
        Vector3 boxSize{1, 1, 1};
        Vector3 position{0, 0, 0};
        Vector3 rotation{0, 0, 0}; // Euler degrees; the cone points along +Z of the shape
        bool randomDirection = false;

        template <class V>
        void Reflect(V& v) {
            v.Field("enabled", enabled);
            v.Field("shapeType", shapeType);
            v.Field("angle", angle);
            v.Field("radius", radius);
            v.Field("radiusThickness", radiusThickness);
            v.Field("boxSize", boxSize);
            v.Field("position", position);
            v.Field("rotation", rotation);
            v.Field("randomDirection", randomDirection);
        }
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::White();
        Color end{1, 1, 1, 0};

        template <class V>
        void Reflect(V& v) {
            v.Field("enabled", enabled);
            v.Field("start", start);
            v.Field("end", end);
        }
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size; // factor by normalised age; empty means 1

        template <class V>
        void Reflect(V& v) {
            v.Field("enabled", enabled);
            v.Field("size", size);
        }
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    uint32_t randomSeed = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("main", main);
        v.Field("emission", emission);
        v.Field("shape", shape);
        v.Field("colorOverLifetime", colorOverLifetime);
        v.Field("sizeOverLifetime", sizeOverLifetime);
        v.Field("randomSeed", randomSeed);
    }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, whatever the state.
    void Emit(int count);
    // Advances the simulation by t seconds (the frame step calls it with the frame time).
    void Simulate(float t);

    bool isPlaying() const { return state == State::Playing; }
    bool isEmitting() const { return state == State::Playing && !emissionOver; }
    bool isPaused() const { return state == State::Paused; }
    bool isStopped() const {
        return state == State::Stopped || (state == State::Stopping && particles.empty());
    }
    // Playing, or has live particles.
    bool IsAlive() const { return state == State::Playing || !particles.empty(); }
    int particleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }

    // Copies the live particles into out (resized to their count); returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first size ones (all when size < 0), at most maxParticles.
    void SetParticles(const std::vector<Particle>& in, int size = -1);
    const std::vector<Particle>& Particles() const { return particles; }

    // Size and colour of a particle now, with the over-lifetime modules applied.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // Particle position to world space.
    Vector3 ToWorld(Vector3 p) const;
    Bounds bounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    enum class State { Stopped, Playing, Paused, Stopping };
    State state = State::Stopped;
    std::vector<Particle> particles;
    float cycleTime = 0;
    float delayLeft = 0;
    float emitAccumulator = 0;
    bool emissionOver = false;
    std::vector<int> burstCyclesDone;
    uint64_t rng = 1;

    float NextFloat();
    void SpawnOne();
    void EmitOverInterval(float from, float to);
    template <class Fn>
    void ForSystems(bool withChildren, Fn&& fn);
};

} // namespace ec
