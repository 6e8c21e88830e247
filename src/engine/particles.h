// One-shot particle emitter: burst() throws `amount` particles from the
// node's centre (within `extent`); they fly, fall, spin, shrink and fade,
// then the emitter fires `finished` (and frees itself when asked).
#pragma once

#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "core/signal.h"
#include "engine/image.h"
#include "engine/node.h"

namespace velmora {

struct ParticleParams {
    int amount = 40;
    double lifetime = 1.0;
    double lifetime_random = 0.3;  // fraction by which a life may be shorter
    float speed_min = 120, speed_max = 320;
    float direction = -std::numbers::pi_v<float> / 2;  // radians; up
    float spread = std::numbers::pi_v<float>;          // half-angle around direction
    Vec2 gravity{0, 600};
    float damping = 0.8f;  // share of speed lost per second
    float size_start = 14, size_end = 3;
    float size_random = 0;  // fraction by which a particle may be smaller
    float spin = 4;  // random spin up to ± this, radians per second
    Vec2 extent;     // spawn box around the centre
    std::vector<Color> colors{Color::hex(0xE9B872), Color::hex(0x7FC6A4), Color::hex(0xD98C7A), Color::hex(0xF7E7C4)};
    ImagePtr texture;  // null: soft round dots
    uint32_t seed = 1;
};

class ParticleEmitter : public Node {
public:
    explicit ParticleEmitter(ParticleParams params = {}, std::string name = {});
    std::string_view kind() const override { return "Particles"; }
    ParticleParams params;
    bool free_when_done = false;
    void burst();
    bool is_emitting() const { return !particles_.empty(); }
    std::size_t alive() const { return particles_.size(); }
    Signal<> finished;
    void process(double dt) override;
    void draw(const Painter& p) const override;

private:
    struct Particle {
        Vec2 pos, vel;
        float rotation, spin;
        double age, life;
        float scale;
        Color color;
    };
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    mutable std::vector<SpriteQuad> quads_;
};

}  // namespace velmora
