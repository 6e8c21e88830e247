// The onboarding screen driven through the UI tree: the breed step with its
// one card, the name step with its 16-character field, Back and Next, the
// language switch, and the pet that Start Training creates.
#include "screen_fixture.h"

#include "engine/containers.h"
#include "engine/picture.h"
#include "engine/text_input.h"
#include "engine/ui.h"
#include "game/update_popup.h"
#include "kit/services.h"
#include "screens/onboarding_screen.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

class OnboardingTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen_ = ui_.root().add<OnboardingScreen>();
        conn_ = screen_->finished.connect([this] { ++finished_; });
        frame();
    }

    void click(const std::string& name) {
        Node* n = node(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->is_visible_in_tree()) << name;
        const Rect r = n->global_rect();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        ui_.pointer_move(c);
        ui_.pointer_down(c);
        ui_.pointer_up(c);
        frame();
    }

    OnboardingScreen* screen_ = nullptr;
    Connection conn_;
    int finished_ = 0;
};

TEST_F(OnboardingTest, BreedStepShowsOnlyTheBeagleAndHidesNextUntilChosen) {
    EXPECT_EQ(text_of("onboarding_title"), "Выбери породу");
    EXPECT_NE(node("breed_card_beagle"), nullptr);
    for (const char* other : {"labrador_puppy", "husky", "poodle", "border_collie"}) {
        EXPECT_EQ(node(std::string("breed_card_") + other), nullptr) << other;
    }
    EXPECT_FALSE(shown("onboarding_next"));
    EXPECT_FALSE(shown("onboarding_back"));
    EXPECT_TRUE(shown("more_breeds_soon"));
    EXPECT_EQ(text_of("breed_name_beagle"), "Бигль");
    // The beagle's trainability: two of five dots filled, and the tooltip.
    EXPECT_EQ(text_of("breed_stars_tooltip_beagle"), "Обучаемость: 2/5");

    screen_->_on_next();  // Next with no breed chosen does nothing
    EXPECT_EQ(screen_->_step, OnboardingScreen::Step::BREED);

    click("breed_card_beagle");
    EXPECT_EQ(screen_->_sel_breed, "beagle");
    EXPECT_TRUE(shown("onboarding_next"));
    EXPECT_EQ(text_of("onboarding_next"), "Далее");
}

TEST_F(OnboardingTest, CyrillicNameIsCappedAndStartTrainingCreatesAndSavesThePet) {
    click("breed_card_beagle");
    click("onboarding_next");
    EXPECT_EQ(screen_->_step, OnboardingScreen::Step::NAME);
    EXPECT_EQ(text_of("onboarding_title"), "Придумай кличку");
    EXPECT_EQ(text_of("onboarding_next"), "Начать дрессировку");
    EXPECT_TRUE(shown("onboarding_back"));
    EXPECT_EQ(text_of("name_step_breed_line"), "Бигль · " + loc_->t("age_puppy"));
    // The field has the keyboard focus at once on a desktop.
    EXPECT_EQ(ui_.focused(), node("name_input"));

    ui_.text("  Рекс  ");
    EXPECT_EQ(screen_->_name_text, "  Рекс  ");
    click("onboarding_next");
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(game_->has_save());
    EXPECT_EQ(game_->pet().breed, "beagle");
    EXPECT_EQ(game_->pet()._pet_name_raw, "Рекс");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "save_velmora.json"));
}

TEST_F(OnboardingTest, TwentyTypedCharactersAreCutAtSixteen) {
    click("breed_card_beagle");
    click("onboarding_next");
    ui_.text("Абвгдеёжзийклмнопрс");  // 19 Cyrillic letters
    ui_.text("т");
    EXPECT_EQ(screen_->_name_text, "Абвгдеёжзийклмно");
    ui_.key(KeyEvent::parse("return"));  // Enter acts as Next
    frame();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(game_->pet()._pet_name_raw, "Абвгдеёжзийклмно");
}

TEST_F(OnboardingTest, KeysUnderTheUpdatePopupLeaveTheNameAlone) {
    click("breed_card_beagle");
    click("onboarding_next");
    ui_.text("Рекс");
    ASSERT_EQ(ui_.focused(), node("name_input"));
    // The popup arrives while the name is typed: it stops input, keys too.
    auto* popup = show_update_popup(ui_.layers(), "1.3", "https://x.org/a.apk", [](std::string_view) { return true; });
    const NodeRef<Node> popup_ref = popup->ref();
    const auto popup_closed = [&] { return !popup_ref.get() || popup_ref.get()->is_queued_for_removal(); };
    ASSERT_NE(popup, nullptr);
    frame();
    EXPECT_EQ(ui_.key_layer(), popup);
    for (const char* chord : {"backspace", "delete", "return"}) {
        ui_.key(KeyEvent::parse(chord));
        frame();
    }
    ui_.text("ка");
    frame();
    EXPECT_EQ(screen_->_name_text, "Рекс");
    EXPECT_EQ(finished_, 0) << "Enter under the popup adopted the pet";
    EXPECT_FALSE(game_->has_save());

    // The keys are the popup's: an arrow reaches its buttons and Enter
    // answers it, the name still as it was.
    ui_.key(KeyEvent::parse("left"));
    ui_.key(KeyEvent::parse("return"));
    frame();
    EXPECT_TRUE(popup_closed()) << "the popup did not take the keys";
    EXPECT_EQ(screen_->_name_text, "Рекс");
    EXPECT_EQ(finished_, 0);

    // Once it is answered the field takes keys again, Enter included.
    ui_.set_focus(node("name_input"));
    EXPECT_EQ(ui_.key_layer(), nullptr);
    ui_.key(KeyEvent::parse("backspace"));
    ui_.text("ик");
    EXPECT_EQ(screen_->_name_text, "Рекик");
    ui_.key(KeyEvent::parse("return"));
    frame();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(game_->pet()._pet_name_raw, "Рекик");
}

TEST_F(OnboardingTest, EmptyNameGivesThePetItsBreedNameInEachLanguage) {
    click("breed_card_beagle");
    click("onboarding_next");
    ui_.text("   ");
    click("onboarding_next");
    ASSERT_EQ(finished_, 1);
    EXPECT_EQ(game_->pet_name(), "Бигль");
    loc_->set_lang("en");
    EXPECT_EQ(game_->pet_name(), "Beagle");
}

TEST_F(OnboardingTest, LanguageSwitchKeepsStepNameAndBreedButNotTheWordmark) {
    click("breed_card_beagle");
    click("onboarding_next");
    ui_.text("Рекс");
    auto* wordmark = node<Picture>("onboarding_wordmark");
    ASSERT_NE(wordmark, nullptr);
    const auto wordmark_image = wordmark->image();

    loc_->set_lang("en");
    frame();
    EXPECT_EQ(screen_->_step, OnboardingScreen::Step::NAME);
    EXPECT_EQ(screen_->_sel_breed, "beagle");
    EXPECT_EQ(text_of("onboarding_title"), "Give a name");
    EXPECT_EQ(text_of("onboarding_next"), "Start Training");
    EXPECT_EQ(text_of("onboarding_back"), "Back");
    EXPECT_EQ(text_of("name_step_breed_line"), "Beagle · Puppy");
    EXPECT_EQ(text_of("name_input"), "Рекс");
    auto* input = node<TextInput>("name_input");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->placeholder, "Enter a name…");
    EXPECT_EQ(node<Picture>("onboarding_wordmark")->image(), wordmark_image);
}

TEST_F(OnboardingTest, BackReturnsToTheBreedStepWithTheBeagleStillChosen) {
    click("breed_card_beagle");
    click("onboarding_next");
    ui_.text("Бим");
    click("onboarding_back");
    EXPECT_EQ(screen_->_step, OnboardingScreen::Step::BREED);
    EXPECT_EQ(screen_->_sel_breed, "beagle");
    EXPECT_TRUE(shown("onboarding_next"));
    EXPECT_FALSE(shown("onboarding_back"));
    click("onboarding_next");
    EXPECT_EQ(text_of("name_input"), "Бим");  // the typed name waits for the return
}

// Choosing the breed moves nothing: the card keeps its size and content,
// the notice above the footer stays put when Next appears, and the name
// field centres its text.
TEST_F(OnboardingTest, ChoosingTheBreedMovesNothingAndTheNameIsCentred) {
    for (int i = 0; i < 3; ++i) frame();
    const Rect card = node("breed_card_beagle")->global_rect();
    const Rect name = node("breed_name_beagle")->global_rect();
    const Rect notice = node("more_breeds_soon")->global_rect();
    click("breed_card_beagle");
    EXPECT_EQ(node("breed_card_beagle")->global_rect(), card);
    EXPECT_EQ(node("breed_name_beagle")->global_rect(), name);
    EXPECT_EQ(node("more_breeds_soon")->global_rect(), notice);
    // The pointer is still over the card, not over Next: Next is not hovered.
    EXPECT_FALSE(node("onboarding_next")->is_hovered());

    click("onboarding_next");
    auto* field = dynamic_cast<TextInput*>(node("name_input"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->h_align, Align::centre);
}

}  // namespace
}  // namespace velmora
