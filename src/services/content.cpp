// The content catalogue: care book chapters, breeds, personalities and
// obedience commands, each id with its bilingual display texts.
#include <array>

#include "services/loc.h"

namespace velmora {

namespace {

// Turns one of the constant row lists below into the lookup table that a Loc accessor hands out.
// It takes a span so that lists of different lengths share this one function; the row count comes
// from the array itself, so adding a row needs no other change here.
BilingualTable make_table(std::span<const BilingualRow> rows) {
    BilingualTable t;
    // Keys should be unique within a list: emplace on a standard map keeps the entry already
    // there, so a second row with the same key would be dropped without an error and its text
    // would never show.
    for (const auto& row : rows) t.emplace(row.key, row.text);
    return t;
}

// The chapter order that BOOK_CHAPTERS() returns; the title rows below stand in a slightly
// different order, which has no effect on this one. The size is written out and must match the
// number of keys: one key too many does not compile, but one too few leaves a null pointer at the
// end, and building a std::string from it in BOOK_CHAPTERS() is undefined behaviour. Adding a
// chapter therefore means raising 18 to 19, and giving the new key a title row too.
constexpr std::array<const char*, 18> BOOK_CHAPTER_KEYS = {
    "book_ch_first_days",  "book_ch_shopping",      "book_ch_feeding",        "book_ch_forbidden",
    "book_ch_long_sleep",  "book_ch_potty",         "book_ch_biting",         "book_ch_home_safety",
    "book_ch_mischief",    "book_ch_walks",         "book_ch_socialization",  "book_ch_first_commands",
    "book_ch_games",       "book_ch_teething",      "book_ch_grooming",       "book_ch_checklists",
    "book_ch_vet",         "book_ch_dev_calendar",
};

// Shared by two title rows, so that both calendar pages change together when the wording does.
constexpr const char* DEV_CALENDAR_TITLE_RU = "Календарь развития по месяцам";
constexpr const char* DEV_CALENDAR_TITLE_EN = "Monthly Development Calendar";

// Holds 19 rows for the 18 chapter keys: each key has a title, and the extra row is
// book_ch_dev_calendar_part2, which is not in BOOK_CHAPTER_KEYS. Code that wants the list of
// chapters should therefore go through BOOK_CHAPTERS() and look titles up by key, since walking
// the title table would count the calendar twice.
constexpr BilingualRow BOOK_CHAPTER_TITLE_ROWS[] = {
    {"book_ch_first_days", {"Первые дни дома", "First Days at Home"}},
    {"book_ch_shopping", {"Что купить?", "What to Buy?"}},
    {"book_ch_feeding", {"Питание", "Feeding"}},
    {"book_ch_forbidden", {"НЕЛЬЗЯ!", "Not Allowed!"}},
    {"book_ch_long_sleep", {"Долгий сон", "Long Sleep"}},
    {"book_ch_potty", {"Туалет", "Potty Training"}},
    {"book_ch_biting", {"Кусает!", "Biting!"}},
    {"book_ch_mischief", {"Шкодит!", "Mischief!"}},
    {"book_ch_home_safety", {"Безопасность дома", "Home Safety"}},
    {"book_ch_walks", {"Прогулки", "Walks"}},
    {"book_ch_socialization", {"Социализация", "Socialization"}},
    {"book_ch_first_commands", {"Первые команды", "First Commands"}},
    {"book_ch_games", {"Игры", "Games"}},
    {"book_ch_teething", {"Смена зубов", "Teething"}},
    {"book_ch_grooming", {"Уход", "Grooming"}},
    {"book_ch_vet", {"К ветеринару!", "To the Vet!"}},
    {"book_ch_dev_calendar", {DEV_CALENDAR_TITLE_RU, DEV_CALENDAR_TITLE_EN}},
    // The calendar's second page carries the same title as its first.
    {"book_ch_dev_calendar_part2", {DEV_CALENDAR_TITLE_RU, DEV_CALENDAR_TITLE_EN}},
    {"book_ch_checklists", {"Чек-лист нового владельца", "New Owner's Checklist"}},
};

// Ten breeds are named; the simulation keeps eight of them and offers only
// the beagle, but a name is always there to show.
constexpr BilingualRow BREED_NAME_ROWS[] = {
    {"labrador_puppy", {"Лабрадор-ретривер", "Labrador Retriever"}},
    {"german_shepherd", {"Немецкая овчарка", "German Shepherd"}},
    {"border_collie", {"Бордер-колли", "Border Collie"}},
    {"poodle", {"Пудель", "Poodle"}},
    {"pitbull", {"Питбуль", "Pit Bull Terrier"}},
    {"jack_russell", {"Джек-рассел-терьер", "Jack Russell Terrier"}},
    {"chihuahua", {"Чихуахуа", "Chihuahua"}},
    {"beagle", {"Бигль", "Beagle"}},
    {"husky", {"Хаски", "Husky"}},
    {"basset_hound", {"Бассет-хаунд", "Basset Hound"}},
};

// Uses the same ten keys as BREED_NAME_ROWS. Nothing checks at compile time that the two lists
// agree, so a breed added or renamed in one has to be changed in the other by hand.
constexpr BilingualRow BREED_DESC_ROWS[] = {
    {"labrador_puppy", {"Добродушный и сообразительный, учится с удовольствием.", "Good-natured and clever, loves to learn."}},
    {"german_shepherd", {"Умная и преданная, схватывает команды на лету.", "Smart and loyal, picks up commands fast."}},
    {"border_collie", {"Самая умная пастушья собака, ей нужна работа.", "The brightest herder, always wants a job."}},
    {"poodle", {"Сообразительный и чуткий, обожает учиться.", "Quick-witted and sensitive, eager to learn."}},
    {"pitbull", {"Сильный и ласковый, нужен спокойный твёрдый хозяин.", "Strong and affectionate, needs a calm firm hand."}},
    {"jack_russell", {"Энергичный и смелый, легко отвлекается на игру.", "Bold and full of energy, easily distracted."}},
    {"chihuahua", {"Маленький и смелый, бывает упрямым и ревнивым.", "Tiny and brave, can be stubborn and jealous."}},
    {"beagle", {"Весёлый упрямец: нос ведёт его за любым запахом.", "A cheerful stubborn pup who follows every scent."}},
    {"husky", {"Свободолюбивый и выносливый, слушается не сразу.", "Free-spirited and tireless, slow to obey."}},
    {"basset_hound", {"Спокойный, но упрямый, живёт по команде своего носа.", "Calm but stubborn, ruled by its keen nose."}},
};

// The Russian names are feminine adjectives, and the descriptions below follow the same gender
// («Спокойная», then «Уравновешенная»), so a new personality needs matching forms in both lists.
// The keys of the two lists must also stay equal, as each list becomes a table of its own.
constexpr BilingualRow PERSONALITY_NAME_ROWS[] = {
    {"calm", {"Спокойная", "Calm"}},
    {"sporty", {"Спортивная", "Sporty"}},
    {"independent", {"Независимая", "Independent"}},
    {"anxious", {"Тревожная", "Anxious"}},
    {"friendly", {"Дружелюбная", "Friendly"}},
};

// What the grown dog is like; calm and anxious name what in its upbringing
// made it so.
constexpr BilingualRow PERSONALITY_DESC_ROWS[] = {
    {"calm", {"Уравновешенная: крепкая связь и хорошая дрессировка сделали её спокойной.",
              "Even-tempered: a strong bond and good training made it calm."}},
    {"sporty", {"Полна энергии и всегда готова бегать, прыгать и играть.",
                "Full of energy and always ready to run, jump and play."}},
    {"independent", {"Самостоятельная и уверенная, любит сама решать, чем заняться.",
                     "Self-assured and confident, it likes to decide things alone."}},
    {"anxious", {"Пугливая и ранимая: в детстве ей не хватило заботы и внимания.",
                 "Timid and sensitive: it lacked care and attention early on."}},
    {"friendly", {"Открыта всем: обожает людей, других собак и новые знакомства.",
                  "Open to everyone: it loves people, other dogs and new faces."}},
};

// The tips below quote these names word for word in both languages, so a renamed command needs its
// tip changed as well. The key is not always the English word: "paw" shows as "Shake" and "no" as
// "Leave it", and the tips for those two say "Shake" and "Leave it" accordingly.
constexpr BilingualRow COMMAND_NAME_ROWS[] = {
    {"sit", {"Сидеть", "Sit"}},
    {"down", {"Лежать", "Down"}},
    {"place", {"Место", "Place"}},
    {"come", {"Ко мне", "Come"}},
    {"heel", {"Рядом", "Heel"}},
    {"stand", {"Стоять", "Stand"}},
    {"paw", {"Дай лапу", "Shake"}},
    {"no", {"Фу", "Leave it"}},
};

// How to teach each command, quoting the spoken word: «» in Russian,
// straight double quotes in English.
constexpr BilingualRow COMMAND_TIP_ROWS[] = {
    {"sit", {"Поднимите лакомство над носом щенка и ведите назад. Когда он сядет, скажите «Сидеть» и похвалите.",
             "Hold a treat above the puppy's nose and move it back. When it sits, say \"Sit\" and praise it."}},
    {"down", {"Из положения сидя опустите лакомство к полу между лапами. Когда щенок ляжет, скажите «Лежать».",
              "From a sit, lower a treat to the floor between the paws. When the puppy lies down, say \"Down\"."}},
    {"place", {"Положите лакомство на лежанку и скажите «Место». Хвалите, когда щенок сам уходит на своё место.",
               "Put a treat on the bed and say \"Place\". Praise the puppy whenever it goes to its spot by itself."}},
    {"come", {"Присядьте, покажите лакомство и радостно позовите «Ко мне». Наградите, как только щенок подбежит.",
              "Crouch, show a treat and call \"Come\" cheerfully. Reward the puppy the moment it runs up to you."}},
    {"heel", {"Держите поводок коротким, а лакомство у левого бедра. Скажите «Рядом» и хвалите за каждый шаг.",
              "Keep the leash short and a treat by your left hip. Say \"Heel\" and praise every step at your side."}},
    {"stand", {"Из положения сидя отведите лакомство вперёд от носа. Когда щенок встанет, скажите «Стоять».",
               "From a sit, draw a treat forward from the puppy's nose. When it stands up, say \"Stand\" and reward."}},
    {"paw", {"Зажмите лакомство в кулаке у лапы щенка. Когда он тронет руку лапой, скажите «Дай лапу» и угостите.",
             "Hold a treat in your fist near the puppy's paw. When it paws your hand, say \"Shake\" and reward it."}},
    {"no", {"Самая тонкая команда, ей нужна крепкая связь. Строго скажите «Фу» и дайте лакомство за брошенную вещь.",
            "The subtlest command: it needs an established bond. Say \"Leave it\" firmly; give a treat once it lets go."}},
};

}  // namespace

// Returns the same vector on every call, built at the first one, so a caller may keep the
// reference while the program runs.
const std::vector<std::string>& Loc::BOOK_CHAPTERS() {
    // The range constructor makes a std::string from each pointer, in array order. As the array is
    // constexpr, it is ready even if another static initialiser makes the first call.
    static const std::vector<std::string> keys(BOOK_CHAPTER_KEYS.begin(), BOOK_CHAPTER_KEYS.end());
    return keys;
}

// Defines one accessor whose table is built at its first call and then shared by all later ones.
// C++ runs the initialiser of a local static once, even when several threads arrive together, so
// no lock is needed. ROWS is evaluated inside that initialiser, which means a function call passed
// as ROWS also runs just once. NAME has to be declared in Loc with this same return type.
#define VELMORA_TABLE(NAME, ROWS)                        \
    const BilingualTable& Loc::NAME() {                  \
        static const BilingualTable table = make_table(ROWS); \
        return table;                                    \
    }

// Each line expands to a whole function body, so it takes no semicolon. ROWS may be an array or
// anything else that converts to a span of BilingualRow, as the chapter bodies show by passing a
// call. For the titles, the first call turns the 19 rows into a table and later calls return that
// table without reading the rows again. A new table needs its rows above, a declaration in Loc and
// a line here, before the #undef.
VELMORA_TABLE(BOOK_CHAPTER_TITLES, BOOK_CHAPTER_TITLE_ROWS)
VELMORA_TABLE(BOOK_CHAPTER_BODIES, book_chapter_body_rows())
VELMORA_TABLE(BREED_NAMES, BREED_NAME_ROWS)
VELMORA_TABLE(BREED_DESCS, BREED_DESC_ROWS)
VELMORA_TABLE(PERSONALITY_NAMES, PERSONALITY_NAME_ROWS)
VELMORA_TABLE(PERSONALITY_DESCS, PERSONALITY_DESC_ROWS)
VELMORA_TABLE(COMMAND_NAMES, COMMAND_NAME_ROWS)
VELMORA_TABLE(COMMAND_TIPS, COMMAND_TIP_ROWS)

#undef VELMORA_TABLE

}  // namespace velmora
