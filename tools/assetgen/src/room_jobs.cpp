// Jobs for the backgrounds: the pet room, the menu background.
#include "rooms.h"
#include "registry.h"

namespace velmora::art {

// Registers the day room and one menu picture under three paths, each path being a job of its own.
// The props files count as sources because the room's drawing code uses them.
void register_rooms(Registry& r) {
    r.module("rooms", {"rooms.h", "rooms.cpp", "props.h", "props.cpp", "room_jobs.cpp"});
    r.picture("assets/textures/backgrounds/pet_room.png", "rooms", "pet room day", 1280, 720,
              [](cairo_t* cr, int w, int h) { draw_pet_room(cr, w, h); });
    for (const char* out : {"assets/textures/backgrounds/menu_background.png", "assets/textures/backgrounds/menu_bg.png",
                            "assets/ui/menu_background.png"})
        r.picture(out, "rooms", "menu background", 1280, 720, [](cairo_t* cr, int w, int h) {
            draw_outdoors(cr, w, h, 300, true);
            draw_vignette(cr, w, h, 0.3);
        });
}

}  // namespace velmora::art
