/*
 * Fills labels and buttons with translated text and refills them from the same key and arguments
 * on each language change, through a connection the owner node keeps. A text about the pet asks
 * for its name at every fill. Sound effects go to one receiver, with the callback ahead of the
 * audio service.
 */
#include "screens/pet/pet_context.h"

#include <optional>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/node.h"
#include "kit/audio_manager.h"

namespace velmora {
namespace {

using NameFn = std::function<std::string()>;

// A null `name` adds no argument, while an empty function behind it still adds "", so the others
// keep their places: {3} becomes {"", 3}.
std::string text_of(const Loc& loc, const std::string& key, const std::vector<FormatArg>& args, const NameFn* name) {
    if (name) {
        std::vector<FormatArg> named;
        named.reserve(args.size() + 1);
        named.emplace_back(*name ? (*name)() : std::string());
        named.insert(named.end(), args.begin(), args.end());
        return loc.t(key, named);
    }
    return args.empty() ? loc.t(key) : loc.t(key, args);
}

void set_text(Label& label, std::string text) { label.set_text(std::move(text)); }
void set_text(Button& button, std::string text) { button.set_label(std::move(text)); }

// `name`, when given, puts the pet's name of the moment before the arguments.
template <class Widget>
void keep_translated(Loc& loc, Node& owner, Widget& widget, std::string key, std::vector<FormatArg> args,
                     std::optional<NameFn> name = std::nullopt) {
    // The first fill must precede the connection, which moves the key, arguments and name function
    // into its handler.
    set_text(widget, text_of(loc, key, args, name ? &*name : nullptr));
    owner.keep(loc.language_changed.connect(
        [&loc, &widget, key = std::move(key), args = std::move(args), name = std::move(name)](const std::string&) {
            set_text(widget, text_of(loc, key, args, name ? &*name : nullptr));
        }));
}

}  // namespace

void PetContext::translated(Node& owner, Label& label, std::string key, std::vector<FormatArg> args) const {
    keep_translated(loc, owner, label, std::move(key), std::move(args));
}

void PetContext::translated(Node& owner, Button& button, std::string key, std::vector<FormatArg> args) const {
    keep_translated(loc, owner, button, std::move(key), std::move(args));
}

// The handler gets its own copy of pet_name, so setting another on the context later leaves this
// text's source unchanged.
void PetContext::translated_naming_pet(Node& owner, Label& label, std::string key, std::vector<FormatArg> args) const {
    keep_translated(loc, owner, label, std::move(key), std::move(args), NameFn(pet_name));
}

void PetContext::sfx(std::string_view path, double volume_db) const {
    if (play_sfx) play_sfx(path, volume_db);
    else if (audio) audio->play_sfx_path(path, volume_db);
}

}  // namespace velmora
