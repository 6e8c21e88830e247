#include "kit/services.h"

namespace velmora {

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace velmora
