// Stand-ins for the pet screen's parts still to come (the command track and
// corner buttons; the walk, bath, night and milestone layers). Each does
// what the screen needs while its part is missing: nothing is built, no
// popup shows, so the simulation's pending flags stay pending for the part
// that will show them. Whoever builds a part defines its functions in the
// part's own file and deletes them here.
#include "screens/pet/pet_screen.h"

namespace velmora {

void PetScreen::_build_command_track() {}
void PetScreen::_build_corner_buttons() {}
void PetScreen::_relabel_command_track() {}
void PetScreen::_update_skip_button(const PetSnapshot&) {}
void PetScreen::_skip_frame_step(double) {}
bool PetScreen::_show_skip_welcome() { return false; }
void PetScreen::_on_reinforce_pressed() {}
void PetScreen::_toggle_commands() {}

void PetScreen::_build_bath_overlay() {}
void PetScreen::_build_walk_overlay() {}
void PetScreen::_build_night_overlay() {}
bool PetScreen::_bath_frame_step(double) { return false; }
void PetScreen::_walk_frame_step(double) {}
void PetScreen::_history_blink_step(double) {}
void PetScreen::_update_night_overlay(const PetSnapshot&) {}
void PetScreen::_open_bath() {}
void PetScreen::_open_walk(bool) {}
void PetScreen::_on_walk_finished(bool) {}
bool PetScreen::_show_growth_popup() { return false; }
bool PetScreen::_show_monthly_report(const nlohmann::json&) { return false; }
bool PetScreen::_show_final_report(const std::string&) { return false; }
bool PetScreen::_show_personality_reveal(const std::string&) { return false; }
void PetScreen::_show_progress_history() {}

}  // namespace velmora
