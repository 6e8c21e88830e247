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
// disconnected mid-emit is not called afterwards).
template <class... Args>
class Signal {
    struct Slot {
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;

public:
    Signal() : slots_(std::make_shared<SlotList>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>(Slot{std::move(fn), true});
        slots_->push_back(slot);
        std::weak_ptr<SlotList> list = slots_;
        std::weak_ptr<Slot> weak = slot;
        return Connection([list, weak] {
            auto s = weak.lock();
            if (!s) return;
            s->alive = false;
            if (auto l = list.lock()) {
                l->erase(std::remove(l->begin(), l->end(), s), l->end());
            }
        });
    }

    // For owners that outlive the signal's source (tools, tests): the slot
    // stays until the signal itself is destroyed.
    void connect_forever(std::function<void(Args...)> fn) {
        slots_->push_back(std::make_shared<Slot>(Slot{std::move(fn), true}));
    }

    void emit(Args... args) const {
        const SlotList snapshot = *slots_;
        for (const auto& s : snapshot) {
            if (s->alive) s->fn(args...);
        }
    }

    std::size_t size() const { return slots_->size(); }

private:
    std::shared_ptr<SlotList> slots_;
};

}  // namespace velmora
