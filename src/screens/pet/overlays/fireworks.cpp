#include "screens/pet/overlays/fireworks.h"

#include <numbers>
#include <string>

#include "core/random.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/particles.h"

namespace velmora {

namespace {

constexpr int FIREWORK_Z = 50;
constexpr int DOT_PX = 32;

// The particle: a dot fading from opaque white in its centre to nothing at
// its edge, tinted by each particle's colour. Drawn once, shared.
const ImagePtr& glow_dot() {
    static const ImagePtr dot = [] {
        auto img = std::make_shared<Image>(DOT_PX, DOT_PX);
        Canvas canvas(*img);
        const float r = DOT_PX / 2.f;
        canvas.paint({0, 0, DOT_PX, DOT_PX}, Color::white(), [r](float x, float y) {
            const float d = (Vec2{x, y} - Vec2{r, r}).length() / r;
            return d >= 1 ? 0.f : 1 - d;
        });
        return ImagePtr(std::move(img));
    }();
    return dot;
}

// Sizes on screen. The sparks stay small so a burst reads as a shower of
// sparks rather than a cloud of balls, and the text under them stays legible.
constexpr float SPARK_SIZE_MIN = 7, SPARK_SIZE_MAX = 15, SPARK_SIZE_END = 3;
constexpr float FLASH_SIZE_MIN = 50, FLASH_SIZE_MAX = 90;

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
    // Small glowing sparks that burn down as they fall.
    p.size_start = SPARK_SIZE_MAX;
    p.size_end = SPARK_SIZE_END;
    p.size_random = 1 - SPARK_SIZE_MIN / SPARK_SIZE_MAX;
    p.texture = glow_dot();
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
    p.size_start = FLASH_SIZE_MAX;
    p.size_end = FLASH_SIZE_MAX * 0.6f;
    p.size_random = 1 - FLASH_SIZE_MIN / FLASH_SIZE_MAX;
    p.texture = glow_dot();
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
