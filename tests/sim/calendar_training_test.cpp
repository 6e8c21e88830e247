// Training progression: the command order, the training gate, learning and
// practice rewards, and the mini-game's difficulty from breed, age and mood.
#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

class Training : public SimTest {
protected:
    // The initializer runs while the fixture is being constructed, so the game is already started
    // when SetUp adopts the pet.
    GameData& g = start();
    // The adoption's own save is set aside: a test sees whether an
    // operation saves.
    void SetUp() override {
        adopt();
        forget_save();
    }
    // A command learned behind the rules' back, with no reward.
    void add_command(const std::string& cmd) {
        // The list is copied, extended and stored back whole. Neither the order nor duplicates are
        // checked here, so a test can build states that normal play would not reach.
        std::vector<std::string> done = pet().commands_done;
        done.push_back(cmd);
        set(&PetRecord::commands_done, done);
    }
};

TEST_F(Training, CommandsUnlockInOrder) {
    EXPECT_EQ(g.next_command(), "sit");
    EXPECT_TRUE(g.is_command_unlocked("sit"));
    EXPECT_FALSE(g.is_command_unlocked("down"));
    EXPECT_TRUE(g.is_command_unlocked("fetch"));  // outside the order: always open
    set(&PetRecord::commands_done, {"sit"});
    EXPECT_TRUE(g.is_command_unlocked("down"));
    EXPECT_FALSE(g.is_command_unlocked("place"));
    EXPECT_EQ(g.next_command(), "down");
    set(&PetRecord::commands_done, {"sit", "down", "place", "come", "heel"});
    // With five learned, only the sixth command, stand, is open; paw is the seventh and opens once
    // stand is in the list.
    EXPECT_FALSE(g.is_command_unlocked("paw"));
    EXPECT_TRUE(g.is_command_unlocked("stand"));
    add_command("stand");
    EXPECT_TRUE(g.is_command_unlocked("paw"));
    set(&PetRecord::commands_done, {"sit", "down", "place", "come", "heel", "stand", "paw", "no"});
    // With all eight learned there is no next command, and the answer is an empty string.
    EXPECT_EQ(g.next_command(), "");
}

TEST_F(Training, GateNamesTheFirstReasonByDay) {
    struct Case { double hunger, energy; const char* reason; };
    // Hunger is checked before energy, so 19.9 with no energy at all still answers "hungry". Both
    // limits are 20, and exactly 20 passes.
    const Case cases[] = {
        {19.9, 100, "hungry"}, {19.9, 0, "hungry"}, {20, 15, "tired"},
        {20, 19.99, "tired"},  {20, 20, ""},        {100, 100, ""},
    };
    for (const auto& c : cases) {
        set(&PetRecord::hunger, c.hunger);
        set(&PetRecord::energy, c.energy);
        EXPECT_EQ(g.can_train(), c.reason) << c.hunger << " " << c.energy;
    }
}

TEST_F(Training, GateRefusesAtNightWhateverTheBars) {
    set(&PetRecord::hunger, 100);
    set(&PetRecord::energy, 100);
    // Both bars are full, so only the clock can refuse. 07:30 still counts as night and 08:00 no
    // longer does.
    for (int hour : {23, 0, 7}) {
        clock.set_local({2026, 6, 2, hour, 30, 0});
        EXPECT_EQ(g.can_train(), "night") << hour;
    }
    clock.set_local({2026, 6, 2, 8, 0, 0});
    EXPECT_EQ(g.can_train(), "");
}

TEST_F(Training, LearningACommandPaysTheBreedsTreatsOnce) {
    set(&PetRecord::mood, 50);
    EXPECT_EQ(g.complete_command("sit"), GameData::TrainingReward{6});
    EXPECT_EQ(pet().treats, 6);
    // Learning adds 18 to the mood, 50 to 68, and 5 to the bond.
    EXPECT_DOUBLE_EQ(pet().mood, 68);
    EXPECT_DOUBLE_EQ(pet().bond, 5);
    EXPECT_EQ(pet().commands_done, (std::vector<std::string>{"sit"}));
    EXPECT_GE(bars_changed, 1);
    EXPECT_TRUE(saved());

    clear_events();
    // This is a copy of the whole record, so the comparison below catches a change in any compared
    // field, not just in the treats.
    const PetRecord before = pet();
    EXPECT_EQ(g.complete_command("sit"), GameData::TrainingReward{0});
    EXPECT_TRUE(pet() == before);
    EXPECT_EQ(bars_changed, 0);
    EXPECT_EQ(pet().stage, 0);  // learning never moves the stage
}

TEST_F(Training, PracticePaysHalfTheTreatsButAtLeastOne) {
    struct Case { const char* breed; int64_t gain; };
    // Treats, mood and bond are set again for each breed, so gains do not add up between rounds.
    // Only the treats depend on the breed: the beagle's 6 give 3, while mood rises by 8 and bond
    // by 3 for all four.
    for (const Case c : {Case{"beagle", 3}, Case{"border_collie", 1}, Case{"husky", 2}, Case{"chihuahua", 2}}) {
        set(&PetRecord::breed, c.breed);
        set(&PetRecord::commands_done, {"sit"});
        set(&PetRecord::treats, 10);
        set(&PetRecord::mood, 50);
        set(&PetRecord::bond, 20);
        EXPECT_EQ(g.reinforce_command("sit").treats_gained, c.gain) << c.breed;
        EXPECT_EQ(pet().treats, 10 + c.gain);
        EXPECT_DOUBLE_EQ(pet().mood, 58);
        EXPECT_DOUBLE_EQ(pet().bond, 23);
    }
    set(&PetRecord::mood, 50);
    EXPECT_EQ(g.reinforce_command("down").treats_gained, 0);  // not learned
    EXPECT_DOUBLE_EQ(pet().mood, 50);
}

TEST_F(Training, PracticeOpensAtThreeCommandsAndPicksOneAtRandom) {
    EXPECT_EQ(g.random_learned_command(), "");
    set(&PetRecord::commands_done, {"sit", "down"});
    EXPECT_FALSE(g.reinforcement_available());
    add_command("place");
    EXPECT_TRUE(g.reinforcement_available());
    // Each pick uses up one queued number, scaled by the list's length: with three commands 0.0
    // gives index 0, 0.5 gives 1.5 and so index 1, and 0.999 gives 2.997 and so index 2.
    rng.queue(0.0);
    rng.queue(0.5);
    rng.queue(0.999);
    EXPECT_EQ(g.random_learned_command(), "sit");
    EXPECT_EQ(g.random_learned_command(), "down");
    EXPECT_EQ(g.random_learned_command(), "place");
}

TEST_F(Training, DebugLearnsTheNextCommandUntilAllAreLearned) {
    // Ten calls meet eight commands, so the last two must change nothing. Each command learned
    // pays the full 6 treats, 48 in all.
    for (int i = 0; i < 10; ++i) g.debug_learn_next_command();
    EXPECT_EQ(pet().commands_done.size(), 8u);
    EXPECT_EQ(pet().commands_done.back(), "no");
    EXPECT_EQ(pet().treats, 8 * 6);
}

TEST_F(Training, CalmChanceAndReactionWindowFollowBreedAgeAndMood) {
    struct Case { const char* breed; const char* age; double mood, calm, window; };
    // Calm rises by 0.0024 and the window by 0.008 per point of mood. A beagle puppy at mood 50
    // has 0.08 + 0.12 = 0.20; at mood 0 the bare 0.08 is lifted to the floor of 0.12, which is why
    // its first step looks smaller. Calm is held within 0.12 to 0.85 and the window within 1.4 to
    // 4.2: the collie at mood 500 would reach 1.63 and 6.94 without the limits.
    const Case cases[] = {
        {"beagle", "puppy", 0, 0.12, 1.78},   {"beagle", "puppy", 50, 0.20, 2.18},
        {"beagle", "puppy", 100, 0.32, 2.58}, {"beagle", "teen", 0, 0.16, 2.08},
        {"beagle", "teen", 50, 0.28, 2.48},   {"beagle", "teen", 100, 0.40, 2.88},
        {"beagle", "adult", 0, 0.20, 2.28},   {"beagle", "adult", 50, 0.32, 2.68},
        {"beagle", "adult", 100, 0.44, 3.08}, {"border_collie", "puppy", 0, 0.31, 2.44},
        {"border_collie", "puppy", 50, 0.43, 2.84}, {"border_collie", "puppy", 100, 0.55, 3.24},
        {"border_collie", "adult", 0, 0.43, 2.94}, {"border_collie", "adult", 50, 0.55, 3.34},
        {"border_collie", "adult", 100, 0.67, 3.74},
        // Out-of-range stored moods meet the clamps.
        {"border_collie", "adult", 500, 0.85, 4.2}, {"beagle", "puppy", -500, 0.12, 1.4},
    };
    // The age is stored directly and the clock stays put, so both formulas have to read the stored
    // age and not work it out from the adoption time.
    for (const auto& c : cases) {
        set(&PetRecord::breed, c.breed);
        set("age", c.age);
        set(&PetRecord::mood, c.mood);
        EXPECT_NEAR(g.calm_chance(), c.calm, 1e-9) << c.breed << " " << c.age << " " << c.mood;
        EXPECT_NEAR(g.reaction_window(), c.window, 1e-9) << c.breed << " " << c.age << " " << c.mood;
    }
}

TEST_F(Training, BreedFiguresAndGrowthPoints) {
    EXPECT_EQ(g.reps_needed(), 6);
    EXPECT_EQ(g.treat_reward(), 6);
    set(&PetRecord::breed, "poodle");
    EXPECT_EQ(g.reps_needed(), 3);
    set(&PetRecord::breed, "no_such_breed");  // falls back to the labrador row
    EXPECT_EQ(g.treat_reward(), 4);
    struct Case { const char* age; int commands; int64_t bonus, points; };
    // Points are an age part (0, 25 or 55), 20 per learned command and the care bonus: the teen
    // has 25 + 40 + 7 = 72. The commands are all the same made-up "x", so the sum goes by the
    // list's length and neither checks names nor drops duplicates.
    for (const Case c : {Case{"puppy", 0, 0, 0}, Case{"teen", 2, 7, 25 + 40 + 7}, Case{"adult", 8, 30, 55 + 160 + 30}}) {
        set("age", c.age);
        set(&PetRecord::commands_done, std::vector<std::string>(static_cast<std::size_t>(c.commands), "x"));
        set(&PetRecord::care_bonus, c.bonus);
        EXPECT_EQ(g.growth_points(), c.points) << c.age;
    }
}

}  // namespace
}  // namespace velmora::sim_test
