/*
 * Places the toilet mess in the room and runs the time-out display. The constructor and
 * build_countdown add their nodes hidden, and refresh then shows, hides and positions them from
 * each snapshot.
 */
#include "screens/pet/mess_props.h"

#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "screens/pet/care_actions.h"

namespace velmora {

MessProps::MessProps(Node& area) : area_(area) {
    poop_ = area.add<Picture>(POOP, Fit::contain, "mess_poop");
    poop_->set_size({70, 70});
    poop_->set_visible(false);
    pee_ = area.add<Picture>(PEE, Fit::contain, "mess_pee");
    pee_->set_size({90, 50});
    pee_->set_visible(false);
}

void MessProps::build_countdown(Node& area) {
    countdown_ = area.add<Panel>(StyleBox::flat({0, 0, 0, 0.72f}, 10), "timeout_countdown");
    // Anchored to the middle of the bottom edge: the offsets make a strip 200 wide, from -100 to
    // 100, and 30 high, ending 8 above the edge.
    countdown_->set_anchors(0.5f, 1, 0.5f, 1);
    countdown_->set_offsets(-COUNTDOWN_WIDTH / 2, -38, COUNTDOWN_WIDTH / 2, -8);
    countdown_->pointer_filter = PointerFilter::ignore;
    countdown_text_ = countdown_->add<Label>("", 18, Color::white(), "timeout_countdown_text");
    countdown_text_->set_font(FontStyle{18, true, false});
    countdown_text_->h_align = Align::centre;
    countdown_->set_visible(false);
}

void MessProps::refresh(const PetSnapshot& s) {
    const bool toilet = s.has_mess && s.mess_type == MessKind::both;
    poop_->set_visible(toilet);
    pee_->set_visible(toilet);
    if (toilet) {
        const Vec2 area = area_.size();
        auto centre_on = [&](Picture* p, Point2 at) {
            const Vec2 size = p->size();
            // The spot is a fraction of the area and marks the picture's centre. In an area 800
            // wide, x = 0.5 puts the 70-wide poop at 400 - 35 = 365.
            p->set_position({static_cast<float>(at.x) * area.x - size.x / 2, static_cast<float>(at.y) * area.y - size.y / 2});
        };
        centre_on(poop_, s.mess_poop_pos);
        centre_on(pee_, s.mess_pee_pos);
    }
    // The countdown is built in a separate step, so a refresh may come before it exists.
    if (!countdown_) return;
    countdown_->set_visible(s.punished);
    // The text is rewritten only when the remaining time differs from what was last written.
    if (s.punished && s.punish_left != shown_left_) {
        shown_left_ = s.punish_left;
        char text[24];
        format_mmss(s.punish_left, text);
        countdown_text_->set_text(text);
    }
}

}  // namespace velmora
