#include "screens/pet/overlays/fireworks.h"

#include <numbers>
#include <string>

#include "core/random.h"
#include "engine/node.h"
#include "engine/particles.h"

namespace velmora {

namespace {

constexpr int FIREWORK_Z = 50;

// The two emitters of one burst, as the sparks and the flash.
ParticleParams sparks(Color c, uint32_t seed) {
    ParticleParams p;
    p.amount = 130;
    p.lifetime = 1.4;
    p.lifetime_random = 0.35;
    p.speed_min = 200;
    p.speed_max = 480;
    p.direction = -std::numbers::pi_v<float> / 2;
    p.spread = std::numbers::pi_v<float>;
    p.gravity = {0, 340};
    p.damping = 0.9f;  // the shower spreads fast, then hangs and falls
    // A soft dot 3.5 to 7.5 times the 10 px dot, burning down as it falls.
    p.size_start = 7.5f * 10 * 0.45f;
    p.size_end = 1.5f;
    p.size_random = 1 - 3.5f / 7.5f;
    p.spin = 0;
    p.colors = {c};
    p.seed = seed;
    return p;
}

ParticleParams flash(Color c, uint32_t seed) {
    ParticleParams p;
    p.amount = 36;
    p.lifetime = 0.45;
    p.lifetime_random = 0.2;
    p.speed_min = 30;
    p.speed_max = 120;
    p.direction = -std::numbers::pi_v<float> / 2;
    p.spread = std::numbers::pi_v<float>;
    p.gravity = {0, 0};
    p.damping = 0;
    p.size_start = 18 * 10 * 0.45f;
    p.size_end = 10 * 10 * 0.3f;
    p.size_random = 1 - 10.f / 18.f;
    p.spin = 0;
    p.colors = {c.lightened(0.7f)};
    p.seed = seed;
    return p;
}

}  // namespace

void spawn_firework(Node& layer, Random& random) {
    for (int i = 0; i < FIREWORK_BURSTS; ++i) {
        const Vec2 at{static_cast<float>(random.range_f(100, 1180)), static_cast<float>(random.range_f(80, 560))};
        const Color colour = FIREWORK_COLORS[static_cast<std::size_t>(i) % FIREWORK_COLORS.size()];
        const uint32_t seed = static_cast<uint32_t>(random.range(1, 1 << 30));
        NodeRef<Node> target = layer.ref();
        layer.after(i * FIREWORK_BURST_GAP_SEC, [target, at, colour, seed, i] {
            Node* l = target.get();
            if (!l) return;
            // The design area is centred in a layer that a wide window makes larger.
            const Vec2 origin = (l->size() - Vec2{1280, 720}) / 2;
            for (int k = 0; k < 2; ++k) {
                const ParticleParams params = k == 0 ? sparks(colour, seed) : flash(colour, seed + 1);
                auto* e = l->add<ParticleEmitter>(params, "firework_" + std::to_string(i) + (k == 0 ? "_sparks" : "_flash"));
                e->pointer_filter = PointerFilter::ignore;
                e->set_z_index(FIREWORK_Z);
                const Vec2 p = origin + at;
                e->set_rect({p.x, p.y, 0, 0});
                e->burst();
                NodeRef<Node> me = e->ref();
                e->after(params.lifetime + FIREWORK_EMITTER_LINGER_SEC, [me] {
                    if (Node* n = me.get()) n->queue_free();
                });
            }
        });
    }
}

}  // namespace velmora
