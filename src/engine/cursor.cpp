#include "engine/cursor.h"

#include "engine/node.h"

namespace velmora {

CursorShape cursor_for(const Node* hovered) {
    // The same walk the pointer's events take: up through the nodes that
    // pass it on, ending at the first one that stops it.
    for (const Node* n = hovered; n; n = n->parent()) {
        if (n->pointer_filter == PointerFilter::ignore) continue;
        if (n->hand_cursor) return n->is_disabled() ? CursorShape::arrow : CursorShape::hand;
        if (n->pointer_filter == PointerFilter::stop) break;
    }
    return CursorShape::arrow;
}

SystemCursor::~SystemCursor() {
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
}

void SystemCursor::show(CursorShape shape) {
    if (shape == shown_) return;
    SDL_Cursor*& c = shape == CursorShape::hand ? hand_ : arrow_;
    if (!c) c = SDL_CreateSystemCursor(shape == CursorShape::hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    // A system without that shape keeps the pointer it has.
    if (!c) return;
    SDL_SetCursor(c);
    shown_ = shape;
}

}  // namespace velmora
