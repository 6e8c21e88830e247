// The mouse pointer's shape: a control that asks for it (`hand_cursor`)
// shows the system's pointing hand while hovered, everything else the
// arrow. Only a window has a pointer; headless runs choose the shape and
// show nothing. The browser build gets the same through SDL (a CSS cursor).
#pragma once

#include "engine/sdl_handles.h"

namespace velmora {

class Node;

enum class CursorShape { arrow, hand };

// The shape wanted over `hovered` (the UI's hovered node, null for none):
// the hand when it, or an ancestor it passes the pointer on to, asks for it
// and is not disabled.
CursorShape cursor_for(const Node* hovered);

// The window's pointer, switched only when the wanted shape changes.
class SystemCursor {
public:
    SystemCursor() = default;
    ~SystemCursor();
    SystemCursor(const SystemCursor&) = delete;
    SystemCursor& operator=(const SystemCursor&) = delete;

    void show(CursorShape shape);
    CursorShape shown() const { return shown_; }

private:
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    CursorShape shown_ = CursorShape::arrow;
};

}  // namespace velmora
