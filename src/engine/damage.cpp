#include "engine/damage.h"

#include <algorithm>

#include "engine/state_hash.h"

namespace velmora {
namespace {

// Rectangles this close are drawn as one (a pass over the tree per
// rectangle costs more than the few pixels between them).
constexpr int MERGE_GAP = 24;
// Past this share of the output, one full redraw is cheaper.
constexpr double FULL_SHARE = 0.6;

bool near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x - MERGE_GAP < b.x + b.w && b.x - MERGE_GAP < a.x + a.w && a.y - MERGE_GAP < b.y + b.h &&
           b.y - MERGE_GAP < a.y + a.h;
}

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

void add_damage(std::vector<SDL_Rect>& damage, SDL_Rect r, int w, int h) {
    const SDL_Rect full{0, 0, w, h};
    SDL_Rect cut;
    if (r.w <= 0 || r.h <= 0 || !SDL_IntersectRect(&r, &full, &cut)) return;
    // Merge with whatever it touches, again while the grown one touches more.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = damage.begin(); it != damage.end(); ++it) {
            if (near(*it, cut)) {
                cut = united(*it, cut);
                damage.erase(it);
                merged = true;
                break;
            }
        }
    }
    damage.push_back(cut);
    if (static_cast<int>(damage.size()) > MAX_DAMAGE_RECTS) {
        SDL_Rect all = damage.front();
        for (const SDL_Rect& d : damage) all = united(all, d);
        damage = {all};
    }
    double area = 0;
    for (const SDL_Rect& d : damage) area += static_cast<double>(d.w) * d.h;
    if (area > FULL_SHARE * w * h) damage = {full};
}

std::vector<SDL_Rect> damage_between(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& now, int w,
                                     int h) {
    std::vector<SDL_Rect> damage;
    auto both = [&](const DrawCommand& a, const DrawCommand& b) {
        add_damage(damage, a.bounds, w, h);
        add_damage(damage, b.bounds, w, h);
    };
    if (before.size() == now.size()) {
        // The same calls with other values (a moving figure, a fading
        // bubble): each changed call on its own.
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!(before[i] == now[i])) both(before[i], now[i]);
        }
        return damage;
    }
    // Calls came or went: what lies between the common start and end.
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    for (std::size_t i = head; i < before.size() - tail; ++i) add_damage(damage, before[i].bounds, w, h);
    for (std::size_t i = head; i < now.size() - tail; ++i) add_damage(damage, now[i].bounds, w, h);
    return damage;
}

std::vector<SDL_Rect> Redrawer::draw(Ui& ui, Renderer& r, float scale, int w, int h, Color clear, bool full, bool whole) {
    const Affine root = Affine::scale({scale, scale});
    std::vector<DrawCommand> now = ui.record(r, root, w, h);
    // The clear colour is part of the picture too.
    StateHash c;
    c.add(clear);
    now.push_back(DrawCommand{c.h, {0, 0, w, h}});
    std::vector<SDL_Rect> damage;
    if (!full && !last_.empty()) {
        damage = damage_between(last_, now, w, h);
        // What was drawn coarsely last time is drawn properly now.
        for (const SDL_Rect& p : provisional_) add_damage(damage, p, w, h);
        if (whole && !damage.empty()) damage = {SDL_Rect{0, 0, w, h}};
    } else {
        damage = {SDL_Rect{0, 0, w, h}};
    }
    provisional_.clear();
    last_ = std::move(now);
    // The frame is drawn from its recorded calls: inside each rectangle
    // every call that reaches into it, in order, under the same clips.
    for (const SDL_Rect& area : damage) {
        const bool all = area.x <= 0 && area.y <= 0 && area.w >= w && area.h >= h;
        r.replay(last_, clear, all ? nullptr : &area);
    }
    r.end_frame();
    for (const SDL_Rect& p : r.take_provisional()) provisional_.push_back(p);
    return damage;
}

}  // namespace velmora
