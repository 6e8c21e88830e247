#include "script/ops.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

void register_care_ops(OpRegistry& r) {
    (void)r;
}

}  // namespace velmora
