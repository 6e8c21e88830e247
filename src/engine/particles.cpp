/*
 * Throws out particles in bursts, moves them each step and draws them as one batch of sprites.
 * burst() adds to whatever is still flying, process() ages and removes particles, and draw()
 * derives size and fade from age over life. When the last one dies, process() emits the finished
 * signal and, if asked, queues the node for freeing.
 */
#include "engine/particles.h"

#include <cmath>

namespace velmora {

ParticleEmitter::ParticleEmitter(ParticleParams p, std::string name) : Node(std::move(name)), params(std::move(p)) {
    // Seeded only here: later bursts continue the sequence, and changing params.seed afterwards
    // has no effect.
    rng_.seed(params.seed);
}

void ParticleEmitter::burst() {
    std::uniform_real_distribution<float> u(0.f, 1.f);
    const Vec2 c = size() / 2;
    for (int i = 0; i < params.amount; ++i) {
        // u · 2 − 1 runs from −1 to 1, so the angle strays up to spread on either side.
        const float a = params.direction + (u(rng_) * 2 - 1) * params.spread;
        const float speed = params.speed_min + (params.speed_max - params.speed_min) * u(rng_);
        Particle q;
        q.pos = c + Vec2{(u(rng_) - 0.5f) * params.extent.x, (u(rng_) - 0.5f) * params.extent.y};
        q.vel = Vec2{std::cos(a), std::sin(a)} * speed;
        q.rotation = u(rng_) * 6.283f;
        q.spin = (u(rng_) * 2 - 1) * params.spin;
        q.age = 0;
        q.life = params.lifetime * (1 - params.lifetime_random * u(rng_));
        q.scale = params.size_random > 0 ? 1 - params.size_random * u(rng_) : 1.f;
        // The modulo keeps the index in range should the float product round up to the colour
        // count.
        q.color = params.colors.empty() ? Color::white()
                                        : params.colors[static_cast<std::size_t>(u(rng_) * params.colors.size()) % params.colors.size()];
        particles_.push_back(q);
    }
}

void ParticleEmitter::process(double dt) {
    if (particles_.empty()) return;
    const float k = static_cast<float>(dt);
    // With damping 0.8 a step of 0.1 s keeps 0.92 of the speed. The floor at 0 stops a very long
    // step from reversing it.
    const float keep = std::max(0.f, 1 - params.damping * k);
    for (Particle& q : particles_) {
        q.age += dt;
        q.vel = (q.vel + params.gravity * k) * keep;
        q.pos = q.pos + q.vel * k;
        q.rotation += q.spin * k;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
    // Reached only when this step removed the last particle; the early return above keeps an idle
    // emitter from signalling again.
    if (particles_.empty()) {
        finished.emit();
        if (free_when_done) queue_free();
    }
}

void ParticleEmitter::draw(const Painter& p) const {
    if (particles_.empty()) return;
    const float s = transform_scale(p.xf);
    quads_.clear();
    for (const Particle& q : particles_) {
        const float t = static_cast<float>(q.age / q.life);
        Color c = q.color * p.mod;
        // Full colour for the first half of a life, then fading out.
        c.a *= t < 0.5f ? 1.f : 1.f - (t - 0.5f) * 2;
        const float size = (params.size_start + (params.size_end - params.size_start) * t) * q.scale * s;
        // Positions go over already transformed, which is why the size carries the scale s as
        // well.
        quads_.push_back(SpriteQuad{p.xf.apply(q.pos), size, q.rotation, c});
    }
    p.r.draw_sprites(quads_, params.texture.get());
}

}  // namespace velmora
