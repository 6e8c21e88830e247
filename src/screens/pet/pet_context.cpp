#include "screens/pet/pet_context.h"

#include "game/audio_manager.h"

namespace velmora {

void PetContext::sfx(std::string_view path, double volume_db) const {
    if (play_sfx) play_sfx(path, volume_db);
    else if (audio) audio->play_sfx_path(path, volume_db);
}

}  // namespace velmora
