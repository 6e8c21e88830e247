#include "screens/pet/pet_context.h"

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/audio_manager.h"

namespace velmora {
namespace {

std::string text_of(const Loc& loc, const std::string& key, const std::vector<FormatArg>& args) {
    return args.empty() ? loc.t(key) : loc.t(key, args);
}

void set_text(Label& label, std::string text) { label.set_text(std::move(text)); }
void set_text(Button& button, std::string text) { button.set_label(std::move(text)); }

template <class Widget>
void keep_translated(Loc& loc, Node& owner, Widget& widget, std::string key, std::vector<FormatArg> args) {
    set_text(widget, text_of(loc, key, args));
    owner.keep(loc.language_changed.connect(
        [&loc, &widget, key = std::move(key), args = std::move(args)](const std::string&) {
            set_text(widget, text_of(loc, key, args));
        }));
}

}  // namespace

void PetContext::translated(Node& owner, Label& label, std::string key, std::vector<FormatArg> args) const {
    keep_translated(loc, owner, label, std::move(key), std::move(args));
}

void PetContext::translated(Node& owner, Button& button, std::string key, std::vector<FormatArg> args) const {
    keep_translated(loc, owner, button, std::move(key), std::move(args));
}

void PetContext::sfx(std::string_view path, double volume_db) const {
    if (play_sfx) play_sfx(path, volume_db);
    else if (audio) audio->play_sfx_path(path, volume_db);
}

}  // namespace velmora
