// The update popup: offered when the server announces a newer version. It
// is a layer above every screen and the loading overlay (only the debug
// panel lies higher), so it stays up across screen changes until answered.
// Later closes it; Download hands the package address to the system's
// browser (only an https address) and closes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/layers.h"
#include "engine/node.h"

namespace velmora {

class UpdatePopup : public Node {
public:
    static constexpr Vec2 PANEL_MIN{520, 260};
    static constexpr Vec2 LATER_SIZE{180, 64};
    static constexpr Vec2 DOWNLOAD_SIZE{220, 64};

    // `open_address` hands an address to the system (open_url in the game);
    // it is called only with an https address.
    UpdatePopup(std::string latest_version, std::string apk_url,
                std::function<bool(std::string_view)> open_address);
    std::string_view kind() const override { return "UpdatePopup"; }

    void later();
    void download();
    const std::string& apk_url() const { return apk_url_; }

private:
    std::string apk_url_;
    std::function<bool(std::string_view)> open_address_;
};

// Puts a popup on the notice band of the layer stack.
UpdatePopup* show_update_popup(LayerStack& layers, const std::string& latest_version, const std::string& apk_url,
                               std::function<bool(std::string_view)> open_address);

}  // namespace velmora
