// The care book's written chapters; the other chapters are per-language
// pictures. Plain text: paragraphs apart by one empty line, "• " list items,
// "[ ] " checklist items, headings ending in a colon; spoken command words in
// «» in Russian and in straight double quotes in English. The book adds its
// own colour spans when it shows a body.
#include "services/loc.h"

namespace velmora {

namespace {

// Each text is written as one C++ string per line, so the source reads like the page.
constexpr BilingualRow BOOK_CHAPTER_BODY_ROWS[] = {
    {"book_ch_feeding",
     {"Кормите щенка кормом для щенков, подходящим по размеру породы. Новый корм вводите постепенно, за 7–10 дней, смешивая его с прежним, чтобы не расстроить желудок.\n"
      "\n"
      "Суточную норму с упаковки делите на 3-5 приёмов пищи: чем младше щенок, тем чаще он ест. Остатки убирайте через 15–20 минут.\n"
      "\n"
      "Пока щенок ест, не отнимайте миску и не дразните его. Сядьте рядом, гладьте по спине или голове и иногда кладите в миску вкусный кусочек. Так мы избежим будущей агрессии из-за еды.",
      "Feed your puppy a puppy food suited to the size of its breed. Switch to a new food gradually, over 7–10 days, so the tummy stays settled.\n"
      "\n"
      "Split the daily amount on the package into 3-5 meals: the younger the puppy, the more often it eats. Take away leftovers after 15–20 minutes.\n"
      "\n"
      "While the puppy eats, never take the bowl away or tease it. Sit by, pet its back or head and now and then drop a tasty bite into the bowl. This way we prevent future aggression over food."}},
    {"book_ch_feeding_part2",
     {"Один раз в день перед едой тренируйте выдержку. Держите миску в руках, скажите «Сидеть» и медленно опускайте её. Если щенок бросается к еде, спокойно поднимите миску обратно. Когда он ждёт несколько секунд, поставьте миску на пол и разрешите есть. Начинайте с пары секунд и удлиняйте ожидание постепенно.\n"
      "\n"
      "Свежая вода должна быть у щенка всегда. Меняйте её хотя бы дважды в день и каждый день мойте миску.",
      "Once a day, practise patience before the meal. Hold the bowl, say \"Sit\" and lower it slowly. If the puppy lunges at the food, calmly lift the bowl back up. When it waits a few seconds, put the bowl down and let it eat. Start with a couple of seconds and make the wait longer bit by bit.\n"
      "\n"
      "Fresh water must always be available. Change it at least twice a day and wash the bowl daily."}},
    {"book_ch_socialization",
     {"До 16 недель щенок легче всего привыкает ко всему новому.\n"
      "\n"
      "Познакомьте его с:\n"
      "• людьми в шапках и очках\n"
      "• детьми\n"
      "• другими собаками\n"
      "• кошками\n"
      "• шумом машин\n"
      "• пылесосом\n"
      "• лифтом\n"
      "• лестницами\n"
      "• поездками в машине\n"
      "• разными полами\n"
      "• дождём\n"
      "• ветеринарной клиникой\n"
      "\n"
      "Действуйте спокойно и хвалите щенка за смелость.",
      "Before 16 weeks, a puppy takes to new things most easily.\n"
      "\n"
      "Introduce it to:\n"
      "• people in hats and glasses\n"
      "• children\n"
      "• other dogs\n"
      "• cats\n"
      "• traffic noise\n"
      "• the vacuum cleaner\n"
      "• lifts\n"
      "• stairs\n"
      "• car rides\n"
      "• different floors\n"
      "• rain\n"
      "• the vet clinic\n"
      "\n"
      "Take it slowly and praise your puppy for being brave."}},
    {"book_ch_games",
     {"Щенку нужны:\n"
      "• перетягивание игрушки\n"
      "• поиск спрятанных лакомств\n"
      "• апорт мягкого мячика\n"
      "• прятки с хозяином\n"
      "• игрушки-головоломки с кормом\n"
      "\n"
      "Не рекомендуется:\n"
      "• игры с руками и ногами\n"
      "• погоня за щенком\n"
      "• броски палок\n"
      "• прыжки с высоты",
      "Puppies need:\n"
      "• tug with a toy\n"
      "• finding hidden treats\n"
      "• fetch with a soft ball\n"
      "• hide and seek with you\n"
      "• food puzzle toys\n"
      "\n"
      "Not recommended:\n"
      "• games with hands and feet\n"
      "• chasing the puppy\n"
      "• throwing sticks\n"
      "• jumping from heights"}},
    {"book_ch_grooming",
     {"Раз в неделю проверяйте:\n"
      "• уши — чистые, без запаха\n"
      "• глаза — без выделений\n"
      "• зубы и дёсны\n"
      "• когти\n"
      "• шерсть и кожу\n"
      "\n"
      "Когти подстригайте раз в 2–3 недели. Купайте щенка, только если он испачкался.",
      "Once a week, check:\n"
      "• ears — clean, no smell\n"
      "• eyes — no discharge\n"
      "• teeth and gums\n"
      "• nails\n"
      "• coat and skin\n"
      "\n"
      "Trim the nails every 2–3 weeks. Bathe the puppy only when it gets dirty."}},
    {"book_ch_checklists",
     {"[ ] Лежанка или манеж в тихом уголке\n"
      "[ ] Две миски: для еды и для воды\n"
      "[ ] Корм для щенков, как у заводчика\n"
      "[ ] Ошейник или шлейка и лёгкий поводок\n"
      "[ ] Адресник с телефоном хозяина\n"
      "[ ] Пелёнки и средство для уборки запаха\n"
      "[ ] Безопасные игрушки для жевания\n"
      "[ ] Мелкие мягкие лакомства для занятий\n"
      "[ ] Ветеринар рядом с домом и график прививок",
      "[ ] A bed or playpen in a quiet corner\n"
      "[ ] Two bowls: one for food, one for water\n"
      "[ ] Puppy food, the breeder's brand\n"
      "[ ] A collar or harness and a light leash\n"
      "[ ] An ID tag with your phone number\n"
      "[ ] Puppy pads and an odour remover\n"
      "[ ] Safe toys for chewing\n"
      "[ ] Small soft treats for training\n"
      "[ ] A vet near home and a vaccination schedule"}},
    {"book_ch_dev_calendar",
     {"2 месяца:\n"
      "• привыкает к новому дому\n"
      "• много спит и играет\n"
      "• учит свою кличку\n"
      "\n"
      "3 месяца:\n"
      "• прививки и карантин\n"
      "• первые команды\n"
      "• приучение к пелёнке\n"
      "\n"
      "4 месяца:\n"
      "• первые прогулки на улице\n"
      "• начинается смена зубов\n"
      "• знакомство с миром",
      "2 months:\n"
      "• settles into the new home\n"
      "• sleeps and plays a lot\n"
      "• learns its name\n"
      "\n"
      "3 months:\n"
      "• vaccinations and quarantine\n"
      "• first commands\n"
      "• learning to use the pad\n"
      "\n"
      "4 months:\n"
      "• first walks outside\n"
      "• teething begins\n"
      "• meeting the wide world"}},
    {"book_ch_dev_calendar_part2",
     {"5 месяцев:\n"
      "• активно меняются зубы\n"
      "• учит «Рядом» на прогулке\n"
      "• проверяет границы дозволенного\n"
      "\n"
      "6 месяцев:\n"
      "• подростковое упрямство\n"
      "• закрепляет выученные команды\n"
      "\n"
      "7–8 месяцев:\n"
      "• почти вырос, но в душе ещё щенок\n"
      "• становится спокойнее дома",
      "5 months:\n"
      "• adult teeth come in fast\n"
      "• learns \"Heel\" on walks\n"
      "• tests the rules at home\n"
      "\n"
      "6 months:\n"
      "• teenage stubbornness\n"
      "• firms up the commands it knows\n"
      "\n"
      "7–8 months:\n"
      "• nearly grown, but still a puppy at heart\n"
      "• becomes calmer at home"}},
};

}  // namespace

// Hands out a view of the table above, not a copy. The array has static storage, so the span stays
// valid for the whole run and callers may keep it. The array's name is local to this source file,
// so other files reach the rows through this call. The span takes its length from the array: with
// the present eight rows its size is 8, and a ninth row needs no change here. Rows come in written
// order and nothing is checked: each needs its key, then the Russian text, then the English, and
// swapping the two texts would still compile.
std::span<const BilingualRow> book_chapter_body_rows() { return BOOK_CHAPTER_BODY_ROWS; }

}  // namespace velmora
