// The update popup (texts, Later, Download handing only https addresses to
// the system) and the program's wiring: the main menu starts the check once
// per run, on Android only, and a newer version puts the popup on top.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "engine/button.h"
#include "kit/app_settings.h"
#include "game/debug_panel.h"
#include "game/game_program.h"
#include "game/game_shell.h"
#include "kit/services.h"
#include "game/main_menu.h"
#include "game/debug_panel.h"
#include "game/update_popup.h"
#include "services/app_update.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/notifications.h"
#include "shell_fixture.h"

namespace velmora::test {
namespace {

using Popup = ShellTest;

// Each case builds the popup anew and presses one button. Only Download with an https address may
// reach the opener. The http, file and javascript addresses are dropped without a call, yet the
// popup closes in all five cases, so a refused address never leaves the player stuck behind it.
TEST_F(Popup, ShowsTheVersionAndAnswersWithLaterOrDownload) {
    struct Case {
        const char* url;
        bool download;   // press Download (else Later)
        bool opened;     // the address reaches the system
    };
    const Case cases[] = {
        {"https://play.example.org/velmora-1.3.apk", true, true},
        {"http://play.example.org/velmora-1.3.apk", true, false},
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},
        {"https://play.example.org/velmora-1.3.apk", false, false},
    };
    start_services();
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        // The last argument stands in for the system's opener. It records each address it is
        // handed, and the list is new for every case, so its size is the number of openings in
        // that case alone.
        auto* popup = show_update_popup(app_.ui().layers(), "1.3", c.url, [&](std::string_view u) {
            opened.emplace_back(u);
            return true;
        });
        // A frame of zero length runs before sizes and hits are read. It moves no time forward, so
        // no timed effect can account for what is checked below.
        app_.advance(0);
        EXPECT_EQ(dynamic_cast<Label*>(find("update_title"))->text(), "Доступно обновление!");
        EXPECT_NE(dynamic_cast<Label*>(find("update_body"))->text().find("1.3"), std::string::npos);
        EXPECT_EQ(dynamic_cast<Button*>(find("update_later"))->label(), "Позже");
        EXPECT_EQ(dynamic_cast<Button*>(find("update_download"))->label(), "Скачать");
        EXPECT_GE(find("update_panel")->size().x, 520);
        EXPECT_GE(find("update_panel")->size().y, 260);
        // The whole window takes the pointer.
        EXPECT_EQ(app_.ui().hit_test({5, 5}), find("update_dim"));
        // The popup is looked for again only after another zero-length frame, so the test demands
        // that it is gone by the next frame, not within the press itself.
        dynamic_cast<Button*>(find(c.download ? "update_download" : "update_later"))->press();
        app_.advance(0);
        EXPECT_EQ(find("update_popup"), nullptr) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            EXPECT_EQ(opened[0], c.url);
        }
        (void)popup;
    }
}

// Both versions come with a well-formed https address, so only the version can be the reason for
// the refusal. The first is 10000 digits and fails although every character is a digit. The second
// starts like a version but carries free text that would otherwise be shown to the player. A
// refusal returns null and adds nothing to the tree.
TEST_F(Popup, ShowsNothingButAPlainVersionNumber) {
    start_services();
    for (const std::string& v : {std::string("1") + std::string(9999, '0'), std::string("9.9 URGENT: http://x.example")}) {
        EXPECT_EQ(show_update_popup(app_.ui().layers(), v, "https://x.org/a.apk", [](std::string_view) { return true; }),
                  nullptr);
        app_.advance(0);
        EXPECT_EQ(find("update_popup"), nullptr);
    }
}

// The popup copies its texts in the language set at the moment it is built and doesn't follow a
// later switch. Built in English, it keeps its title and its Later label after the language
// becomes Russian.
TEST_F(Popup, TextsAreTakenWhenBuilt) {
    start_services();
    loc_->set_lang("en");
    show_update_popup(app_.ui().layers(), "2.0", "https://x.org/a.apk", [](std::string_view) { return true; });
    EXPECT_EQ(dynamic_cast<Label*>(find("update_title"))->text(), "Update available!");
    loc_->set_lang("ru");
    EXPECT_EQ(dynamic_cast<Label*>(find("update_title"))->text(), "Update available!");
    EXPECT_EQ(dynamic_cast<Button*>(find("update_later"))->label(), "Later");
}

// An HTTP client whose answers the test gives.
class FakeHttp : public HttpClient {
public:
    // A request is only noted and queued here, never answered inside the call, so the caller sees
    // its callback run later, from poll, as with a real network.
    bool get(const std::string& url, Done done) override {
        urls.push_back(url);
        pending.push_back(std::move(done));
        return true;
    }
    void poll() override {
        // While no answer is set, requests stay pending. Once one is set, every waiting request
        // gets that same answer, oldest first.
        while (!pending.empty() && answer) {
            // The callback leaves the queue before it runs, so it may call get again without
            // disturbing the entry in use. Such a new request is answered in the same loop.
            auto d = std::move(pending.front());
            pending.pop_front();
            d(answer);
        }
    }
    // Polling doesn't shorten this list, so its size counts the requests sent since the test last
    // cleared it.
    std::vector<std::string> urls;
    std::deque<Done> pending;
    // The answer stays set after use, so later requests in the same test receive it too.
    std::optional<HttpResponse> answer;
};

// Runs the real shell and program without a window, over a scratch directory and the fake HTTP
// client. The program is built in SetUp, before any screen is shown, and each test then calls
// start with the platform it needs.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // Tests within one process share the path, so it is emptied before use as well as
        // afterwards.
        root_ = std::filesystem::temp_directory_path() / ("velmora-program-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        ShellOptions o;
        o.app.headless = true;
        o.data_dir = root_;
        o.asset_root = root_;
        // A fatal failure here keeps the test body from running. TearDown still runs, and
        // resetting a program that was never built is harmless.
        ASSERT_TRUE(shell_.init(o));
        // The host ends in a slash on purpose: the request address expected later has a single
        // slash between host and path.
        settings_ = AppSettings::parse("[update]\nversion_host = https://updates.example.org/\n");
        program_ = std::make_unique<GameProgram>(shell_, settings_, &http_);
    }
    void TearDown() override {
        // The program goes first, while the shell, the settings and the HTTP client it was given
        // still exist.
        program_.reset();
        std::filesystem::remove_all(root_);
    }
    // The services for the platform must be in place before the first screen, because showing the
    // main menu is what triggers the update check. A test may call this again to begin another run
    // on a different platform.
    void start(PlatformKind kind) {
        shell_.start_own_services(clock_, random_, PlatformInfo{kind, "", ""});
        shell_.show_first_screen();
        shell_.app().advance(FRAME_SECONDS);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) shell_.app().advance(FRAME_SECONDS);
    }
    // Gives null when no node has that name, which the tests use to show that something is absent.
    Node* find(std::string_view n) { return shell_.app().ui().root().find(n); }

    std::filesystem::path root_;
    FakeClock clock_{1772445600, 0};
    Random random_;
    GameShell shell_;
    AppSettings settings_;
    FakeHttp http_;
    std::unique_ptr<GameProgram> program_;
};

TEST_F(Program, OnAndroidANewerVersionPutsThePopupOnTop) {
    http_.answer = HttpResponse{200, R"({"latest_version": "1.3", "apk_url": "https://updates.example.org/v.apk"})"};
    start(PlatformKind::android);
    // Comparing the whole list checks both the address and that exactly one request went out.
    ASSERT_EQ(http_.urls, (std::vector<std::string>{"https://updates.example.org/play/version.json"}));
    frames(1);
    Node* popup = find("update_popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<Label*>(find("update_body"))->text().find("1.3"), std::string::npos);
    // Above the screens and the loading overlay, and still there after a
    // screen change.
    EXPECT_EQ(shell_.app().ui().layers().shown().back(), popup);
    // The screen changes underneath the popup. The checks after it compare with the earlier
    // pointer, so they ask for the same popup to have stayed, not for another one built in its
    // place.
    program_->loading().change_scene(SceneRegistry::GAME_WORLD);
    frames(60);
    EXPECT_EQ(find("update_popup"), popup);
    EXPECT_EQ(shell_.app().ui().layers().shown().back(), popup);
}

// The debug panel lies above every screen and overlay: opened under the
// update popup it is on top and takes clicks, and it stays on top while the
// loading overlay comes up for a screen change.
TEST_F(Program, TheDebugPanelStaysOnTopOfThePopupAndTheLoadingOverlay) {
    http_.answer = HttpResponse{200, R"({"latest_version": "1.3", "apk_url": "https://updates.example.org/v.apk"})"};
    start(PlatformKind::android);
    frames(1);
    Node* popup = find("update_popup");
    ASSERT_NE(popup, nullptr);
    program_->debug_panel().toggle();
    frames(2);
    Node* layer = find("debug_layer");
    Node* panel = find("debug_panel");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(panel, nullptr);
    Ui& ui = shell_.app().ui();
    // A hit may land on a child of the panel, such as a button, so the walk goes up through the
    // parents. A null hit, where nothing takes the pointer, counts as outside.
    auto inside_panel = [&](Node* hit) {
        for (Node* n = hit; n; n = n->parent()) {
            if (n == panel) return true;
        }
        return false;
    };
    EXPECT_EQ(ui.layers().shown().back(), layer);
    EXPECT_TRUE(inside_panel(ui.hit_test(panel->global_rect().centre())));
    // Outside the panel the popup still takes the pointer.
    const Rect pr = panel->global_rect();
    EXPECT_FALSE(inside_panel(ui.hit_test({pr.right() + 40, pr.bottom() + 40})));

    program_->loading().change_scene(SceneRegistry::GAME_WORLD);
    frames(3);
    // The order of layers says nothing about the overlay unless it is really showing, so the test
    // stops here if it isn't.
    ASSERT_TRUE(program_->loading().overlay().visible());
    EXPECT_EQ(ui.layers().shown().back(), layer);
    EXPECT_TRUE(inside_panel(ui.hit_test(panel->global_rect().centre())));
    frames(60);
    EXPECT_EQ(find("debug_layer"), layer);
    EXPECT_EQ(ui.layers().shown().back(), layer);
}

TEST_F(Program, TheCheckRunsOncePerRunAndOnlyOnAndroid) {
    http_.answer = HttpResponse{200, R"({"latest_version": "1.2", "apk_url": "https://u.org/v.apk"})"};
    start(PlatformKind::android);
    frames(2);
    EXPECT_EQ(find("update_popup"), nullptr) << "1.2 is this build";
    // The main menu built again in the same run sends nothing.
    shell_.show_first_screen();
    EXPECT_EQ(http_.urls.size(), 2u) << "a new run (the shell's first screen) checks again";
    // This goes back to the main menu through the loading screen, within the same run. The count
    // stays at 2: one request from start and one from the second first screen.
    program_->loading().change_scene(SceneRegistry::MAIN_MENU);
    frames(60);
    EXPECT_EQ(http_.urls.size(), 2u);
    for (PlatformKind k : {PlatformKind::desktop, PlatformKind::web}) {
        // The Android requests are cleared away first, so an empty list means that this platform
        // sent none.
        http_.urls.clear();
        start(k);
        frames(2);
        EXPECT_TRUE(http_.urls.empty());
    }
}

// Parsing has to skip the comment line, sort keys under their sections and keep values as written:
// the part after # stays in the address, and no slash is added to or taken from the end.
TEST_F(Program, SettingsFileGivesTheWebAddresses) {
    const AppSettings s = AppSettings::parse(
        "; comment\n[update]\nversion_host = https://a.org\n[web]\nquit_url = https://b.org/\n"
        "help_roadmap_url = https://c.org/#roadmap\nhelp_report_bug_url = https://c.org/#report-bug\n"
        "help_contact_url = https://d.org/me\n");
    EXPECT_EQ(s.version_host, "https://a.org");
    EXPECT_EQ(s.quit_url, "https://b.org/");
    EXPECT_EQ(s.help_roadmap_url, "https://c.org/#roadmap");
    EXPECT_EQ(s.help_report_bug_url, "https://c.org/#report-bug");
    EXPECT_EQ(s.help_contact_url, "https://d.org/me");
    // A missing file isn't an error. It gives settings whose addresses are empty.
    const AppSettings none = AppSettings::load(root_ / "missing.ini");
    EXPECT_TRUE(none.version_host.empty());
    EXPECT_TRUE(none.quit_url.empty());
    // The file shipped with the game names every address, all https.
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    // The checks above need no source tree and have already run. Only the check of the shipped
    // file is skipped when the variable is unset.
    if (!src) GTEST_SKIP();
    const AppSettings shipped = AppSettings::load(std::filesystem::path(src) / "config" / AppSettings::FILE_NAME);
    for (const std::string* a : {&shipped.version_host, &shipped.quit_url, &shipped.help_roadmap_url,
                                 &shipped.help_report_bug_url, &shipped.help_contact_url}) {
        EXPECT_TRUE(AppUpdate::is_https_url(*a)) << *a;
    }
}

// The return value of step tells whether the main loop should go on: true while the game runs,
// false from the first step after the quit.
TEST_F(Program, QuitClosesTheGameOffTheWeb) {
    start(PlatformKind::desktop);
    EXPECT_TRUE(shell_.app().step()) << "running";
    _quit_to_drevant();
    EXPECT_FALSE(shell_.app().step());
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(Program, GoingToTheBackgroundOrClosingSavesThePet) {
    start(PlatformKind::desktop);
    GameData* g = services().game_data;
    ASSERT_NE(g, nullptr);
    ASSERT_NE(services().notifications, nullptr) << "the facade exists, unavailable on desktop";
    EXPECT_FALSE(services().notifications->is_available());
    g->create_pet("beagle", "Рекс");
    // Reads the file on disk, not the live object, so only a real save can change the result.
    // Parsing is told not to throw, and a missing or broken file, or one without the field, gives
    // -1.
    auto saved_hunger = [&] {
        std::ifstream in(g->save_path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("hunger") ? j["hunger"].get<double>() : -1.0;
    };
    const struct {
        Signal<>* signal;
        double hunger;
    } cases[] = {
        {&shell_.app().went_background, 41},
        {&shell_.app().came_foreground, 42},  // the return saves nothing
        {&shell_.app().close_requested, 43},
    };
    double expected = saved_hunger();
    // Each case sets a different hunger, so the number in the file tells which event wrote it.
    // Going to the background saves 41. On the return 42 is set but the file must still hold 41,
    // which also shows that setting a field doesn't save by itself. The close request saves 43.
    for (const auto& c : cases) {
        g->set_field("hunger", c.hunger);
        c.signal->emit();
        if (c.signal != &shell_.app().came_foreground) expected = c.hunger;
        EXPECT_EQ(saved_hunger(), expected);
    }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(Program, MenuButtonsActByTheirIds) {
    start(PlatformKind::desktop);
    auto* menu = dynamic_cast<MainMenu*>(find("main_menu"));
    ASSERT_NE(menu, nullptr);
    // A warning goes to standard error: a script's standard output is its own.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (const char* id : {"back", "settings", "options", "credits"}) menu->press_button(id);
    menu->press_button("jump");
    // The whole captured text must equal this one warning, so the four known ids before it printed
    // nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Main menu: unknown button id 'jump' (no action wired).\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(program_->loading().is_busy()) << "no settings or credits screen exists";
    EXPECT_TRUE(shell_.app().step());

    // Play: the intro until the marker exists, then the game world.
    EXPECT_EQ(MainMenu::play_target(), SceneRegistry::INTRO_VIDEO);
    // The temporary stream closes at the end of the statement, so the marker is on disk before the
    // next line. The target is worked out anew on each call, which is why it changes within one
    // run.
    std::ofstream(root_ / MainMenu::INTRO_SEEN_MARKER) << "1";
    EXPECT_EQ(MainMenu::play_target(), SceneRegistry::GAME_WORLD);
    for (const char* id : {"play", "continue", "new_game"}) {
        // The previous round ended in the game world, so each id needs a fresh main menu to be
        // pressed on.
        shell_.show(std::make_unique<MainMenu>());
        frames(1);
        dynamic_cast<MainMenu*>(find("main_menu"))->press_button(id);
        EXPECT_TRUE(program_->loading().is_busy()) << id;
        frames(100);
        EXPECT_NE(find("game_world"), nullptr) << id;
        EXPECT_EQ(find("main_menu"), nullptr) << id;
    }
    // This menu is never put into the tree, so exit has to work without a parent or a shown
    // screen. It comes last because it ends the main loop.
    MainMenu quit_menu;
    quit_menu.press_button("exit");
    EXPECT_FALSE(shell_.app().step());
}

// The tint rises from 1.0 to 1.1 over 0.08 s. Three frames must find it strictly between the two,
// six frames (0.1 s) at the end value, and six more after the pointer leaves back at 1.0.
TEST_F(Program, MenuButtonBrightensWhileHovered) {
    start(PlatformKind::desktop);
    Node* play = find("menu_btn_play");
    ASSERT_NE(play, nullptr);
    frames(1);
    shell_.app().ui().pointer_move(play->global_rect().centre());
    frames(3);  // 0.05 s of 0.08 s
    EXPECT_GT(play->tint().r, 1.0f);
    EXPECT_LT(play->tint().r, 1.1f);
    frames(3);
    EXPECT_NEAR(play->tint().r, 1.1f, 1e-4);
    shell_.app().ui().pointer_leave();
    frames(6);
    EXPECT_NEAR(play->tint().r, 1.0f, 1e-4);
}

}  // namespace
}  // namespace velmora::test
