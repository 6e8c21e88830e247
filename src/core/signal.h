// Signals with scoped connections: a listener keeps the Connection it was
// given, and when that handle goes away the slot is disconnected, so nothing
// ever calls into a destroyed screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// Move-only handle; disconnects its slot when destroyed or reset.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            disconnect_ = std::exchange(o.disconnect_, nullptr);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) std::exchange(disconnect_, nullptr)();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

// A list of callbacks fired in connection order. Slots connected or
// disconnected while an emit runs take effect for the next emit (a slot
// disconnected mid-emit is not called afterwards). A slot may disconnect
// itself, connect others, emit the same signal again, or destroy the signal's
// owner: the emit that is running finishes safely.
//
// Emitting allocates nothing: it walks the slots that were there when it
// began, by position. A slot disconnected while any emit runs is only marked
// dead (so positions hold and its callback stays alive while it may be
// running) and is swept out when the outermost emit returns.
template <class... Args>
class Signal {
    struct Slot {
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        int emitting = 0;     // emits running now, nested ones included
        bool dead = false;    // some slot was disconnected while emitting
        std::size_t live = 0; // slots not disconnected
        // Set when the signal is destroyed while it emits: the outermost
        // emit lets go of the state when it returns.
        std::shared_ptr<State> orphaned;

        void sweep() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
            dead = false;
        }
    };

public:
    Signal() : state_(std::make_shared<State>()) {}
    ~Signal() {
        if (state_->emitting > 0) state_->orphaned = state_;
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        Slot* slot = add(std::move(fn));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, slot] {
            auto st = weak.lock();
            if (!st) return;
            const auto it = std::find_if(st->slots.begin(), st->slots.end(),
                                         [slot](const std::unique_ptr<Slot>& s) { return s.get() == slot; });
            if (it == st->slots.end() || !(*it)->alive) return;
            (*it)->alive = false;
            --st->live;
            if (st->emitting > 0) {
                st->dead = true;
            } else {
                st->slots.erase(it);
            }
        });
    }

    // For owners that outlive the signal's source (tools, tests): the slot
    // stays until the signal itself is destroyed.
    void connect_forever(std::function<void(Args...)> fn) { add(std::move(fn)); }

    void emit(Args... args) const {
        State& st = *state_;  // outlives `this` if a slot destroys the signal
        const std::size_t count = st.slots.size();
        if (count == 0) return;
        struct Running {
            State& st;
            explicit Running(State& s) : st(s) { ++st.emitting; }
            ~Running() {
                if (--st.emitting > 0) return;
                if (st.dead) st.sweep();
                // The last use of the state: it may go with this.
                const std::shared_ptr<State> last = std::move(st.orphaned);
            }
        } running(st);
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *st.slots[i];
            if (slot.alive) slot.fn(args...);
        }
    }

    // The slots connected and not disconnected.
    std::size_t size() const { return state_->live; }

private:
    Slot* add(std::function<void(Args...)> fn) {
        state_->slots.push_back(std::make_unique<Slot>(Slot{std::move(fn), true}));
        ++state_->live;
        return state_->slots.back().get();
    }

    std::shared_ptr<State> state_;
};

}  // namespace velmora
