// The few fields of the pet that take one of a fixed set of values: the age
// bucket, the kind and source of a toilet mess, the adult's personality and
// the final verdict. Inside the game they are enums; their text ids appear
// only where the game stores or shows them (the save file, the tools'
// operation table, text lookups, events), through `id_of` and `from_id`.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// `none` is the bucket of a pet that was given up (no pet, no age).
enum class AgeBucket { none, puppy, teen, adult };
// A toilet accident leaves both poop and pee; a mischief mess (and no mess
// at all) has no kind.
enum class MessKind { none, both };
// Where a toilet accident happened: on the pad days, or in the walk phase
// before a walk came.
enum class MessSource { none, pad, walk };
// `none` until the pet grows up.
enum class Personality { none, anxious, calm, sporty, independent, friendly };
// `none` until the last monthly report is filed.
enum class FinalOutcome { none, good, mid, bad };

// Each enum's text ids, in the order of its values.
template <class E>
struct KindIds;
template <>
struct KindIds<AgeBucket> {
    static constexpr std::array<std::string_view, 4> ids{"", "puppy", "teen", "adult"};
};
template <>
struct KindIds<MessKind> {
    static constexpr std::array<std::string_view, 2> ids{"", "both"};
};
template <>
struct KindIds<MessSource> {
    static constexpr std::array<std::string_view, 3> ids{"", "pad", "walk"};
};
template <>
struct KindIds<Personality> {
    static constexpr std::array<std::string_view, 6> ids{"", "anxious", "calm", "sporty", "independent", "friendly"};
};
template <>
struct KindIds<FinalOutcome> {
    static constexpr std::array<std::string_view, 4> ids{"", "good", "mid", "bad"};
};

template <class E>
concept PetKind = requires { KindIds<E>::ids; };

// The value's text id ("" for `none`).
template <PetKind E>
constexpr std::string_view id_of(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < KindIds<E>::ids.size() ? KindIds<E>::ids[i] : std::string_view{};
}

// The value whose text id is `id`, or nothing for an id the game does not know.
template <PetKind E>
constexpr std::optional<E> from_id(std::string_view id) {
    for (std::size_t i = 0; i < KindIds<E>::ids.size(); ++i) {
        if (KindIds<E>::ids[i] == id) return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every value of the enum, `none` first.
template <PetKind E>
constexpr auto all_of() {
    std::array<E, KindIds<E>::ids.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<E>(i);
    return out;
}

// As JSON a value is its text id (never the enum's number).
template <PetKind E>
void to_json(nlohmann::json& j, E value) {
    j = id_of(value);
}

}  // namespace velmora
