#include "game/update_popup.h"

#include "engine/color_rect.h"
#include "engine/containers.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "services/app_update.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr float MARGIN_X = 28, MARGIN_Y = 24, GAP = 16;
constexpr float TITLE_FONT = 22, BODY_FONT = 16;

std::string text_of(std::string_view key, const std::vector<FormatArg>& args = {}) {
    Loc* loc = services().loc;
    if (!loc) return std::string(key);
    return args.empty() ? loc->t(key) : loc->t(key, args);
}

}  // namespace

UpdatePopup::UpdatePopup(std::string latest_version, std::string apk_url,
                         std::function<bool(std::string_view)> open_address)
    : Node("update_popup"), apk_url_(std::move(apk_url)), open_address_(std::move(open_address)) {
    // The whole window takes the pointer: nothing behind the popup is touched.
    auto* dim = add<ColorRect>(Color{0, 0, 0, 0.5f}, "update_dim");
    dim->place(Anchor::full_rect);
    dim->pointer_filter = PointerFilter::stop;

    auto* centre = add<Centre>("update_centre");
    centre->place(Anchor::full_rect);
    auto* panel = centre->add<Panel>("DialogPanel", "update_panel");
    panel->set_min_size(PANEL_MIN);
    auto* margins = panel->add<Margins>(MARGIN_X, MARGIN_Y, MARGIN_X, MARGIN_Y, "update_margins");
    auto* column = margins->add<VBox>(GAP, "update_column");
    column->alignment = Align::centre;

    // The texts are taken now and do not follow a later language change.
    auto title = UIHelpers::body(text_of("update_available_title"), TITLE_FONT);
    title->set_name("update_title");
    title->h_align = Align::centre;
    column->add_child(std::move(title));
    auto body = UIHelpers::body(text_of("update_available_body", {FormatArg(latest_version)}), BODY_FONT);
    body->set_name("update_body");
    body->h_align = Align::centre;
    column->add_child(std::move(body));

    auto* row = column->add<HBox>(GAP, "update_buttons");
    row->alignment = Align::centre;
    auto later_btn = UIHelpers::kit_button(text_of("update_later_btn"), LATER_SIZE);
    later_btn->set_name("update_later");
    row->add_child(std::move(later_btn))->pressed.connect_forever([this] { later(); });
    auto download_btn = UIHelpers::kit_button(text_of("update_download_btn"), DOWNLOAD_SIZE);
    download_btn->set_name("update_download");
    row->add_child(std::move(download_btn))->pressed.connect_forever([this] { download(); });
}

void UpdatePopup::later() { queue_free(); }

void UpdatePopup::download() {
    // Only an https package address goes to the system; anything else could
    // make it run or open something other than a download.
    if (AppUpdate::is_https_url(apk_url_) && open_address_) open_address_(apk_url_);
    queue_free();
}

UpdatePopup* show_update_popup(LayerStack& layers, const std::string& latest_version, const std::string& apk_url,
                               std::function<bool(std::string_view)> open_address) {
    // Whatever reaches here is shown inside the game's own dialog: only a
    // version number, never free text.
    if (!AppUpdate::is_plain_version(latest_version)) return nullptr;
    return layers.push_as(std::make_unique<UpdatePopup>(latest_version, apk_url, std::move(open_address)),
                          LayerOptions{"update_popup", LayerBand::notice, true, false});
}

}  // namespace velmora
