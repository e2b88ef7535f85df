/*
 * Simulates particles on the CPU. LateUpdate hands the frame time to Simulate, which first moves
 * and ages the live particles, then removes the dead, and then walks the emission cycle through
 * EmitOverInterval, which calls SpawnOne for each new particle. Play, Stop, Pause and Clear set
 * the state that decides which of these steps run. Random draws share one generator, so adding,
 * removing or reordering a draw changes everything spawned after it.
 */
#include "ParticleSystem.h"

#include "GameObject.h"
#include "Time.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
constexpr float kGravity = 9.81f;

// Advances s by a fixed step and returns a scrambled copy of it; the step comes before the mixing,
// so a seed of 0 works too.
uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

float ParticleSystem::NextFloat() {
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and cannot
    // round up to 1.
    return static_cast<float>(SplitMix(rng) >> 40) / static_cast<float>(1u << 24);
}

template <class Fn>
void ParticleSystem::ForSystems(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        if (ps.state == State::Playing)
            return;
        // Resuming keeps the cycle time, the remaining delay and the generator as they were.
        if (ps.state == State::Paused) {
            ps.state = State::Playing;
            return;
        }
        // A system in Stopping also gets here: its live particles stay while the cycle starts
        // over. Reseeding makes each start repeat the same random sequence.
        ps.state = State::Playing;
        ps.cycleTime = 0;
        ps.delayLeft = ps.main.startDelay;
        ps.emitAccumulator = 0;
        ps.emissionOver = false;
        ps.burstCyclesDone.assign(ps.emission.bursts.size(), 0);
        ps.rng = ps.randomSeed;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& ps) {
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            ps.particles.clear();
        // Stopping lets Simulate go on ageing the particles that are left; with none there is
        // nothing to wait for.
        ps.state = ps.particles.empty() ? State::Stopped : State::Stopping;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        if (ps.state == State::Playing || ps.state == State::Stopping)
            ps.state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        ps.particles.clear();
        if (ps.state == State::Stopping)
            ps.state = State::Stopped;
    });
}

void ParticleSystem::OnEnable() {
    RendererComponent::OnEnable();
    // Children are not started from here, so each follows its own playOnAwake.
    if (main.playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable() {
    RendererComponent::OnDisable();
    particles.clear();
    state = State::Stopped;
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit the particle is dropped without using a random draw; a negative maxParticles
    // counts as 0.
    if (static_cast<int>(particles.size()) >= std::max(0, main.maxParticles))
        return;
    Vector3 pos{0, 0, 0}, dir{0, 0, 1};
    if (shape.enabled) {
        float thickness = Mathf::Clamp01(shape.radiusThickness);
        // Returns a distance factor from the centre. The power evens out the density: with
        // thickness 1 and power 1/3, u = 0.125 gives 0.5, so an eighth of the particles fall
        // within half the radius, which holds an eighth of the volume. Discs use 1/2 for the same
        // reason. Thickness 0 gives 1, the surface.
        auto radial = [&](float power) {
            float u = NextFloat();
            float inner = 1.0f - thickness;
            return std::pow(inner + (1.0f - inner) * u, power);
        };
        // Slices of equal height on a sphere have equal area, so an even z and an even angle
        // spread directions evenly.
        auto onSphere = [&]() {
            float z = NextFloat() * 2 - 1, a = NextFloat() * 2 * Mathf::PI;
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            return Vector3(r * std::cos(a), r * std::sin(a), z);
        };
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            dir = onSphere();
            if (shape.shapeType == ParticleSystemShapeType::Hemisphere)
                dir.z = std::abs(dir.z);
            pos = dir * shape.radius * radial(1.0f / 3.0f);
            break;
        }
        case ParticleSystemShapeType::Cone: {
            // The same f sets both offset and tilt, so particles fan out from the axis: with angle
            // 25, f = 0.5 starts halfway to the rim and leans 12.5 degrees.
            float f = radial(0.5f), phi = NextFloat() * 2 * Mathf::PI;
            float a = glm::radians(Mathf::Clamp(shape.angle, 0.0f, 90.0f)) * f;
            pos = Vector3(std::cos(phi), std::sin(phi), 0) * shape.radius * f;
            dir = {std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a)};
            break;
        }
        case ParticleSystemShapeType::Box:
            pos = (Vector3(NextFloat(), NextFloat(), NextFloat()) - Vector3(0.5f)) * shape.boxSize;
            dir = {0, 0, 1};
            break;
        case ParticleSystemShapeType::Circle: {
            float phi = NextFloat() * 2 * Mathf::PI;
            dir = {std::cos(phi), std::sin(phi), 0};
            pos = dir * shape.radius * radial(0.5f);
            break;
        }
        case ParticleSystemShapeType::Edge:
            pos = {(NextFloat() * 2 - 1) * shape.radius, 0, 0};
            dir = {0, 1, 0};
            break;
        }
        // Replaces only the direction; the start point still comes from the shape.
        if (shape.randomDirection)
            dir = onSphere();
        // Rotates before adding the position, so the shape turns about its own centre.
        Quaternion rot = Quat::Euler(shape.rotation);
        pos = rot * pos + shape.position;
        dir = rot * dir;
    }
    // World particles are placed once, at birth, and do not follow the object when it moves later.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        dir = transform().TransformDirection(dir);
    }
    Particle p;
    p.position = pos;
    // Normalising after the transform leaves the speed to startSpeed alone.
    p.velocity = Vec3::Normalized(dir) * main.startSpeed.Evaluate(NextFloat());
    // The lower limit keeps a new particle's lifetime above 0, which the age calculation divides
    // by.
    p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(NextFloat()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(NextFloat());
    p.startColor = main.startColor.Evaluate(NextFloat());
    p.rotation = main.startRotation.Evaluate(NextFloat());
    p.randomSeed = static_cast<uint32_t>(SplitMix(rng));
    particles.push_back(p);
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    // Bursts due before the interval (none, unless a burst time is negative) go off now.
    if (!emission.enabled || to <= from)
        return;
    // The fraction left over carries to the next call: a rate of 10 over 0.25 s adds 2.5, which
    // spawns two and keeps 0.5.
    emitAccumulator += std::max(0.0f, emission.rateOverTime.Evaluate(NextFloat())) * (to - from);
    while (emitAccumulator >= 1.0f) {
        emitAccumulator -= 1.0f;
        SpawnOne();
    }
    // Bursts added during play start with no cycles done, while the others keep their counts.
    burstCyclesDone.resize(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        int& done = burstCyclesDone[i];
        // The end of the interval is excluded and left to the next call: with time 1 and interval
        // 0.5, a call up to 1.5 fires the burst at 1 only. The minimum interval moves endless
        // bursts forward, so the loop can end.
        while (b.cycles <= 0 || done < b.cycles) {
            float at = b.time + done * std::max(b.interval, 1e-4f);
            if (at >= to)
                break;
            // Counted before the probability draw, so a burst that fails it is skipped, not tried
            // again.
            ++done;
            if (b.probability >= 1 || NextFloat() < b.probability)
                Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float t) {
    // A stopped system that still has particles goes on, since Emit works in any state.
    if (state == State::Paused || (state == State::Stopped && particles.empty()))
        return;
    float dt = std::max(0.0f, t * main.simulationSpeed);
    Vector3 gravity{0, -kGravity * main.gravityModifier, 0};
    // Local particles move in the object's axes, so world-down is turned into them.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = glm::inverse(transform().Rotation()) * gravity;
    // Clamped so that strong drag over a long step stops a particle instead of reversing it; drag
    // 1 over 0.1 s keeps 0.9.
    float keep = std::max(0.0f, 1.0f - main.drag * dt);
    for (Particle& p : particles) {
        p.remainingLifetime -= dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= 0; }),
                    particles.end());

    // Emission follows the movement, so new particles stay at their start point until the next
    // step.
    if (state == State::Playing && !emissionOver) {
        if (delayLeft > 0) {
            // Only the time left after the delay emits: a delay of 0.03 in a step of 0.05 leaves
            // 0.02.
            float used = std::min(delayLeft, dt);
            delayLeft -= used;
            dt -= used;
        }
        // A duration of 0 would never use up dt, and a looping system would hang below.
        float duration = std::max(main.duration, 1e-3f);
        // Splits a step at the end of the cycle: at 4.9 of 5 s, a step of 0.3 emits over 4.9 to 5
        // and then 0 to 0.2.
        while (dt > 0) {
            float end = std::min(cycleTime + dt, duration);
            EmitOverInterval(cycleTime, end);
            dt -= end - cycleTime;
            cycleTime = end;
            if (cycleTime < duration)
                break;
            if (!main.loop) {
                emissionOver = true;
                break;
            }
            // emitAccumulator is not reset, so the steady rate runs on smoothly across the loop.
            cycleTime = 0;
            burstCyclesDone.assign(emission.bursts.size(), 0);
        }
    }
    if ((state == State::Playing && emissionOver && particles.empty()) ||
        (state == State::Stopping && particles.empty()))
        state = State::Stopped;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int size) {
    size_t n = size < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(size));
    n = std::min(n, static_cast<size_t>(std::max(0, main.maxParticles)));
    particles.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    // Dead particles go after the cut to size, so fewer than size may remain.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= 0; }),
                    particles.end());
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float k = 1;
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
        k = sizeOverLifetime.size.Evaluate(p.NormalizedAge());
    return p.startSize * k;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled) {
        Color k = Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.NormalizedAge());
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    return c;
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World)
        return p;
    return Vector3(transform().LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Bounds ParticleSystem::bounds() const {
    if (particles.empty())
        return Bounds(transform().Position(), Vector3(0));
    Bounds b(ToWorld(particles[0].position), Vector3(0));
    float maxSize = 0;
    for (const Particle& p : particles) {
        b.Encapsulate(ToWorld(p.position));
        maxSize = std::max(maxSize, CurrentSize(p));
    }
    // The box so far covers only the centres; half the largest size makes room for the quads.
    b.extents += Vector3(maxSize * 0.5f);
    return b;
}

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const {
    static std::shared_ptr<Material> m;
    // Shared by all systems; while the shader is not found, each call tries again and uses the
    // base material.
    if (!m)
        if (auto s = Shader::Find("Edgecart/Particles")) {
            m = std::make_shared<Material>(s);
            m->name = "Default-Particle";
        }
    return m ? m : RendererComponent::DefaultMaterial();
}

} // namespace ec
