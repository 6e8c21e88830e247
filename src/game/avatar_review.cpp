/*
 * Shows three sample pets side by side over a room picture and adds two script commands, one to
 * put that screen up and one to drive it. Each figure reads its pet's age, growth and distress
 * through callbacks into a record the screen holds. The driving command finds the screen in the
 * node tree, so the screen must be up first. It passes a request to the figures in turn, then
 * refreshes stages and captions from the records; `state` only prints.
 */
#include "game/avatar_review.h"

#include <array>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "game/game_shell.h"
#include "kit/ui_helpers.h"
#include "screens/avatar/pet_avatar.h"

namespace velmora {

namespace {

// A made-up pet for one figure: its age, growth and needs.
struct ReviewPet {
    // Also names the figure's node and, with "_caption" added, its caption's node.
    const char* name;
    int64_t months;
    int64_t steps;
    bool distressed = false;
    double growth() const {
        double g = 1;
        // Ten percent compounded per step: 0 steps give 1, 3 give 1.331, 4 give 1.4641.
        for (int64_t i = 0; i < steps; ++i) g *= 1.1;
        return g;
    }
};

class AvatarReview : public Node {
public:
    AvatarReview() : Node("avatar_review") {
        place(Anchor::full_rect);
        auto* room = add<Picture>(asset::textures::backgrounds::pet_room, Fit::cover, "avatar_review_room");
        room->place(Anchor::full_rect);
        for (std::size_t i = 0; i < pets_.size(); ++i) {
            // The callbacks below keep this pointer, so pets_ must not move or reallocate while a
            // figure can still call them.
            ReviewPet* pet = &pets_[i];
            // Fields not replaced below stay as the services supply them. Replacements must come
            // before the context is moved into the figure.
            AvatarContext ctx = AvatarContext::from_services();
            ctx.age_months = [pet] { return pet->months; };
            ctx.growth = [pet] { return pet->growth(); };
            ctx.growth_steps = [pet] { return pet->steps; };
            ctx.commit_growth = [pet] {
                // Steps stop at 4, and reaching 4 lifts a younger pet to 7 months: the first pet
                // (2 months, 0 steps) gets there on its fourth commit, the second (6 months, 3
                // steps) on its first. Stage and caption follow only at the next refresh().
                if (pet->steps < 4) ++pet->steps;
                if (pet->steps >= 4 && pet->months < 7) pet->months = 7;
            };
            ctx.is_distressed = [pet] { return pet->distressed; };
            ctx.seed = 11 + i;
            auto* fig = add<PetAvatar>(std::move(ctx), pet->name);
            // Each figure takes a third of the width, the middle one from 1/3 to 2/3. Both
            // vertical anchors are at the bottom, so the offsets give a height of 390, ending
            // where the 26-unit caption begins.
            const float l = static_cast<float>(i) / 3, r = static_cast<float>(i + 1) / 3;
            fig->set_anchors(l, 1, r, 1);
            fig->set_offsets(0, -416, 0, -26);
            figures_[i] = fig;
            auto* caption = add<Label>(caption_of(*pet), 18, UIHelpers::INK, std::string(pet->name) + "_caption");
            caption->set_anchors(l, 1, r, 1);
            caption->set_offsets(0, -26, 0, 0);
            caption->h_align = Align::centre;
            captions_[i] = caption;
        }
        refresh();
    }

    static std::string caption_of(const ReviewPet& p) {
        // The growth text is cut, not rounded: 1.4641 prints as 1.464.
        return std::string(p.name) + " · " + std::to_string(p.months) + " · ×" +
               std::to_string(p.growth()).substr(0, 5);
    }
    void refresh() {
        for (std::size_t i = 0; i < pets_.size(); ++i) {
            const ReviewPet& p = pets_[i];
            figures_[i]->set_pet("beagle", p.months >= 12 ? "adult" : (p.months >= 6 ? "teen" : "puppy"));
            captions_[i]->set_text(caption_of(p));
        }
    }

    // The three arrays share one index, and the division by 3 in the constructor must change with
    // their size.
    std::array<ReviewPet, 3> pets_{{{"puppy_young", 2, 0}, {"puppy_grown", 6, 3}, {"adult", 8, 4}}};
    std::array<PetAvatar*, 3> figures_{};
    std::array<Label*, 3> captions_{};
};

AvatarReview* find_review(GameShell& sh) {
    // Looked up for each request, so no handler keeps a pointer to a screen that has been
    // replaced. The cast gives null for a node of another type.
    return dynamic_cast<AvatarReview*>(sh.app().ui().root().find("avatar_review"));
}

}  // namespace

std::unique_ptr<Node> build_avatar_review() { return std::make_unique<AvatarReview>(); }

void register_avatar_review_commands(CommandTable& t, GameShell& shell) {
    GameShell* sh = &shell;
    t.add("avatar_review", {0, 0, false, "avatar_review", [sh](ScriptContext&, const ScriptLine&) -> CommandError {
                                sh->show(build_avatar_review());
                                sh->app().advance(0);
                                return {};
                            }});
    t.add("avatar", {1, 1, false, "avatar REQUEST", [sh](ScriptContext& ctx, const ScriptLine& l) -> CommandError {
                         AvatarReview* review = find_review(*sh);
                         if (!review) return "no avatar review on screen (run avatar_review first)";
                         const std::string& what = l.args[0].text;
                         if (what == "state") {
                             nlohmann::ordered_json out = nlohmann::ordered_json::array();
                             for (PetAvatar* f : review->figures_) {
                                 const AvatarMachine& m = f->machine();
                                 nlohmann::ordered_json j;
                                 j["figure"] = f->name();
                                 j["slot"] = f->_prefix();
                                 j["state"] = std::string(avatar_state_name(m.state()));
                                 // Without a clip on show, clip and frame are written as null, so
                                 // every entry has the same keys.
                                 const bool clip = m.view().show == AvatarView::Show::clip;
                                 j["clip"] = clip ? nlohmann::ordered_json(m.segment().clip) : nlohmann::ordered_json();
                                 j["frame"] = clip ? nlohmann::ordered_json(m.view().frame) : nlohmann::ordered_json();
                                 j["picture"] = f->shown_path();
                                 out.push_back(j);
                             }
                             ctx.print_line(out);
                             return {};
                         }
                         // An unknown request returns at the first figure, before anything has
                         // changed. Wander and sniff vary by index: the middle figure gets -1 and
                         // true, the outer two 1 and false.
                         for (std::size_t i = 0; i < review->figures_.size(); ++i) {
                             PetAvatar* f = review->figures_[i];
                             ReviewPet& p = review->pets_[i];
                             AvatarMachine& m = f->machine();
                             if (what == "feed") f->play_feed();
                             else if (what == "play") f->play_play();
                             else if (what == "drink") f->play_drink();
                             else if (what == "pet") f->play_pet_me();
                             else if (what == "walk") f->play_walk();
                             else if (what == "rest") f->set_resting(true);
                             else if (what == "wake") f->set_resting(false);
                             else if (what == "punish") f->set_punished(true);
                             else if (what == "release") f->set_punished(false);
                             else if (what == "distress" || what == "calm") {
                                 // The record is set too, so the is_distressed callback agrees
                                 // with the value given to the figure.
                                 p.distressed = what == "distress";
                                 f->set_distressed(p.distressed);
                             } else if (what == "sick" || what == "well") f->set_sick(what == "sick");
                             else if (what == "grow") f->play_growth_animation();
                             else if (what == "settle") f->settle_for_growth_popup();
                             else if (what == "book") f->enter_book_pose();
                             else if (what == "unbook") f->exit_book_pose();
                             else if (what == "wander") m._act_wander(i % 2 == 0 ? 1 : -1);
                             else if (what == "playbow") m._act_playbow();
                             else if (what == "sniff") m._act_sniff(i % 2 == 1);
                             else return "unknown avatar request: " + what;
                         }
                         review->refresh();
                         return {};
                     }});
}

}  // namespace velmora
