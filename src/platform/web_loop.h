// The browser's frame loop: one App::step per animation frame. A page out
// of sight runs no frames at all, so its going hidden, coming back and
// being left reach the App's life-cycle signals straight from the page's
// events (the game saves on them).
#pragma once

namespace velmora {

class App;

// Hands the frame loop to the browser and does not return (main's locals
// stay alive for the rest of the page's life). Web builds only.
[[noreturn]] void run_in_browser(App& app);

// The size of the browser window's inner area in CSS pixels (the canvas
// fills it); 1280 × 720 off the web.
void browser_window_size(int* width, int* height);

}  // namespace velmora
