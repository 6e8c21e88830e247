/*
 * Builds an animation as a list of steps and plays it through step(). The chaining calls fill a
 * Tweener and hand it to append(), which opens a new step or adds to the last one. step() spends
 * the frame's time on the current group through Tweener::advance(), which reads, blends and writes
 * node properties or runs callbacks. Callbacks may kill the tween midway, so running_ is tested
 * again as the group runs. Nodes are held as NodeRefs and looked up at each use, since they can go
 * first.
 */
#include "engine/tween.h"

namespace velmora {

TweenValue get_tween_prop(const Node& n, TweenProp p) {
    switch (p) {
        case TweenProp::position: return n.position();
        case TweenProp::size: return n.size();
        case TweenProp::scale: return n.scale();
        case TweenProp::rotation: return n.rotation();
        case TweenProp::opacity: return n.opacity();
        case TweenProp::tint: return n.tint();
        case TweenProp::pivot: return n.pivot();
    }
    return 0.f;
}

// A value whose type does not fit the property is dropped, and the node keeps what it had.
void set_tween_prop(Node& n, TweenProp p, const TweenValue& v) {
    auto vec = [&] { return std::holds_alternative<Vec2>(v) ? std::get<Vec2>(v) : Vec2{}; };
    auto num = [&] { return std::holds_alternative<float>(v) ? std::get<float>(v) : 0.f; };
    switch (p) {
        case TweenProp::position: if (std::holds_alternative<Vec2>(v)) n.set_position(vec()); break;
        case TweenProp::size: if (std::holds_alternative<Vec2>(v)) n.set_size(vec()); break;
        case TweenProp::scale: if (std::holds_alternative<Vec2>(v)) n.set_scale(vec()); break;
        case TweenProp::pivot: if (std::holds_alternative<Vec2>(v)) n.set_pivot(vec()); break;
        case TweenProp::rotation: if (std::holds_alternative<float>(v)) n.set_rotation(num()); break;
        case TweenProp::opacity: if (std::holds_alternative<float>(v)) n.set_opacity(num()); break;
        case TweenProp::tint: if (std::holds_alternative<Color>(v)) n.set_tint(std::get<Color>(v)); break;
    }
}

// t is not clamped, so an ease that returns more than 1 carries the result past b: from 10 to 20
// at 1.1 gives 21.
TweenValue lerp_tween_value(const TweenValue& a, const TweenValue& b, double t) {
    const float k = static_cast<float>(t);
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
        return std::get<float>(a) + (std::get<float>(b) - std::get<float>(a)) * k;
    }
    if (std::holds_alternative<Vec2>(a) && std::holds_alternative<Vec2>(b)) {
        return std::get<Vec2>(a) + (std::get<Vec2>(b) - std::get<Vec2>(a)) * k;
    }
    if (std::holds_alternative<Color>(a) && std::holds_alternative<Color>(b)) {
        const Color x = std::get<Color>(a), y = std::get<Color>(b);
        return Color{x.r + (y.r - x.r) * k, x.g + (y.g - x.g) * k, x.b + (y.b - x.b) * k, x.a + (y.a - x.a) * k};
    }
    // Values of different types cannot be blended: a holds until t reaches 1, then b takes over.
    return t >= 1 ? b : a;
}

// bound_ records that there was an owner; an empty owner_ alone could not tell a free tween from
// one whose node is gone.
Tween::Tween(Node* owner) {
    if (owner) {
        owner_ = owner->ref();
        bound_ = true;
    }
}

Tween& Tween::append(Tweener t) {
    // With no step yet there is nothing to join, so the first tweener opens one.
    if ((join_next_ || all_parallel_) && !steps_.empty()) steps_.back().push_back(std::move(t));
    else steps_.push_back({std::move(t)});
    join_next_ = false;
    return *this;
}

Tween& Tween::prop(Node* target, TweenProp p, TweenValue to, double seconds, Ease e) {
    Tweener t;
    t.kind = Tweener::Kind::prop;
    if (target) t.target = target->ref();
    t.prop = p;
    t.to = to;
    t.duration = std::max(0.0, seconds);
    t.ease = e;
    return append(std::move(t));
}

Tween& Tween::from(TweenValue v) {
    if (!steps_.empty() && !steps_.back().empty()) steps_.back().back().from = v;
    return *this;
}

Tween& Tween::method(std::function<void(double)> fn, double a, double b, double seconds, Ease e) {
    Tweener t;
    t.kind = Tweener::Kind::method;
    t.method = std::move(fn);
    t.a = a;
    t.b = b;
    t.duration = std::max(0.0, seconds);
    t.ease = e;
    return append(std::move(t));
}

Tween& Tween::wait(double seconds) {
    Tweener t;
    t.kind = Tweener::Kind::wait;
    t.duration = std::max(0.0, seconds);
    return append(std::move(t));
}

Tween& Tween::call(std::function<void()> fn) {
    Tweener t;
    t.kind = Tweener::Kind::call;
    t.fn = std::move(fn);
    return append(std::move(t));
}

Tween& Tween::parallel() {
    join_next_ = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    all_parallel_ = on;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    loops_ = std::max(0, loops);
    return *this;
}

// A killed tween does not emit finished; its next step() returns false, and Ui drops it.
void Tween::kill() { running_ = false; }

double Tween::Tweener::advance(double left) {
    if (!started) {
        started = true;
        elapsed = 0;
        if (kind == Kind::prop) {
            // Read when the step starts, so a chained change of the same property picks up where
            // the last one ended. Each later pass reads it anew unless from() fixed it.
            if (Node* n = target.get()) start = from ? *from : get_tween_prop(*n, prop);
        }
        if (kind == Kind::call && fn) {
            auto f = fn;  // the call may end the tween that holds it
            f();
        }
    }
    // Takes no more than the tweener still needs: with 0.10 of 0.12 s elapsed and 0.05 s left,
    // 0.02 s is used.
    const double used = std::min(left, duration - elapsed);
    elapsed += std::max(0.0, used);
    // A duration of 0 goes straight to the end value and avoids a division by zero.
    const double t = duration > 0 ? elapsed / duration : 1.0;
    if (kind == Kind::prop) {
        if (Node* n = target.get(); n && start) set_tween_prop(*n, prop, lerp_tween_value(*start, to, ease_value(ease, t)));
    } else if (kind == Kind::method && method) {
        method(a + (b - a) * ease_value(ease, t));
    }
    return std::max(0.0, used);
}

bool Tween::step(double dt) {
    if (!running_) return false;
    if (bound_ && !owner_.get()) {
        running_ = false;
        return false;
    }
    double left = std::max(0.0, dt);
    while (running_) {
        if (current_ >= steps_.size()) {
            ++loops_done_;
            // Without the pass_time_ test, an endless tween made of calls alone would spin in this
            // loop, as no pass uses up time.
            if ((loops_ != 0 && loops_done_ >= loops_) || steps_.empty() || pass_time_ <= 0) {
                running_ = false;
                finished.emit();
                return false;
            }
            current_ = 0;
            pass_time_ = 0;
            for (auto& s : steps_) {
                for (auto& t : s) t.started = false;
            }
        }
        auto& group = steps_[current_];
        double used_max = 0;
        bool all_done = true;
        for (std::size_t i = 0; i < group.size() && running_; ++i) {
            used_max = std::max(used_max, group[i].advance(left));
            if (!group[i].done()) all_done = false;
        }
        if (!running_) return false;
        if (!all_done) {
            pass_time_ += left;
            return true;
        }
        // The longest tweener sets the length of the step: with 0.1 s and 0.2 s side by side and
        // 0.25 s left, 0.05 s goes on.
        left -= used_max;
        pass_time_ += used_max;
        ++current_;
    }
    return false;
}

}  // namespace velmora
