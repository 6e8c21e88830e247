#include "platform/web_storage.h"

#include "core/data_written.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace velmora {

void keep_data_in_browser_storage() {
#ifdef __EMSCRIPTEN__
    // The page's script owns the write-out (it coalesces overlapping ones and
    // reports failures on the console).
    data_written_listener() = [] { EM_ASM({ if (Module["velmoraPersist"]) Module["velmoraPersist"](); }); };
#endif
}

}  // namespace velmora
