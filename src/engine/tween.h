// Tweens: a list of steps run one after another, each a group of tweeners
// (property changes, waits, calls) running together. Bound to a node's life
// and checked every frame; stoppable; loops a set number of times or for
// ever. Time left over at the end of a step carries into the next one.
//
//   auto tw = button->create_tween();
//   tw->prop(button, TweenProp::scale, Vec2{1.05f, 1.05f}, 0.12, Ease::cubic_out)
//      .parallel().prop(button, TweenProp::tint, Color{0.94f, 0.94f, 0.94f}, 0.1);
//   tw->wait(0.5).call([] { ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/signal.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/node.h"

namespace velmora {

enum class TweenProp { position, size, scale, rotation, opacity, tint, pivot };
using TweenValue = std::variant<float, Vec2, Color>;

class Tween {
public:
    // A tween bound to `owner` (null: bound to nothing).
    explicit Tween(Node* owner = nullptr);

    // Animates a property of `target` from its value when the step starts
    // (or from `from`, when set by from()) to `to`.
    Tween& prop(Node* target, TweenProp p, TweenValue to, double seconds, Ease e = Ease::linear);
    // Sets the start value of the tweener added last.
    Tween& from(TweenValue v);
    // Calls fn with values eased from `a` to `b`.
    Tween& method(std::function<void(double)> fn, double a, double b, double seconds, Ease e = Ease::linear);
    Tween& wait(double seconds);
    Tween& call(std::function<void()> fn);
    // The next tweener joins the step of the previous one.
    Tween& parallel();
    // From now on every tweener joins the current step.
    Tween& set_parallel(bool on = true);
    // 0: endless. An endless tween whose pass takes no time stops.
    Tween& set_loops(int loops = 0);

    void kill();
    bool is_running() const { return running_; }
    int loops_done() const { return loops_done_; }
    // Advances by dt seconds; false once the tween is over.
    bool step(double dt);

    Signal<> finished;

private:
    struct Tweener {
        enum class Kind { prop, method, wait, call } kind = Kind::wait;
        NodeRef<Node> target;
        TweenProp prop = TweenProp::position;
        std::optional<TweenValue> from, start;
        TweenValue to = 0.f;
        std::function<void(double)> method;
        double a = 0, b = 0;
        std::function<void()> fn;
        double duration = 0, elapsed = 0;
        Ease ease = Ease::linear;
        bool started = false;
        // Returns the time used out of `left`.
        double advance(double left);
        bool done() const { return started && elapsed >= duration; }
    };
    std::vector<std::vector<Tweener>> steps_;
    NodeRef<Node> owner_;
    bool bound_ = false;
    bool running_ = true;
    bool join_next_ = false;
    bool all_parallel_ = false;
    int loops_ = 1;
    int loops_done_ = 0;
    std::size_t current_ = 0;
    double pass_time_ = 0;

    Tween& append(Tweener t);
};

TweenValue get_tween_prop(const Node& n, TweenProp p);
void set_tween_prop(Node& n, TweenProp p, const TweenValue& v);
TweenValue lerp_tween_value(const TweenValue& a, const TweenValue& b, double t);

}  // namespace velmora
