// What the pet screen lends its parts, in one place: the command track and
// the training flows, the corner buttons and the book, the report popups.
// A part calls only what it needs; an unset callback does nothing. The
// screen's callbacks hold it weakly: a popup may outlive it by a frame.
//
// Nothing here says whether the pet's time is held: a layer laid over
// (`lay_over`) holds it for as long as it shows, and the layer stack alone
// answers for it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

class Node;
class TrainingSession;

struct PetHost {
    // Lays a full-screen layer over the screen, holding the pet's time while
    // it shows (the book, the training mini-game).
    std::function<Node*(std::unique_ptr<Node> layer)> lay_over;
    // The refresh pass, after an action whose effect must show at once.
    std::function<void()> refresh;
    // At night: the night message in the bubble, and true.
    std::function<bool()> night_lock;

    // Training: the mini-game built on the pet (null: nothing opens), and
    // the command rows to build again after a command is learned.
    std::function<std::unique_ptr<TrainingSession>()> new_session;
    std::function<void()> rows_changed;

    // The book: the screen makes way for it (the header, track, bubble and
    // toolbar columns hide, the room narrows to the figure) and back.
    std::function<void()> book_opened;
    std::function<void()> book_closed;
    // Android places the book and the room a little differently.
    bool android = false;
    std::filesystem::path data_dir;

    // Help: hands an address to the system's browser.
    std::function<bool(std::string_view url)> open_url;
    std::string help_roadmap_url, help_report_bug_url, help_contact_url;

    // Reports: the history button's blink (a monthly report was closed, the
    // history opened), the skip award closed (the skip button blinks), the
    // final report's history button, and starting over.
    std::function<void()> start_history_blink;
    std::function<void()> stop_history_blink;
    std::function<void()> skip_award_closed;
    std::function<void()> open_history;
    std::function<void()> request_reset;
};

}  // namespace velmora
