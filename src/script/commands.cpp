// The full command set of velmora-sim: each group registers itself here.
#include "script/runner.h"

namespace velmora {

CommandTable standard_commands() {
    CommandTable t;
    register_core_commands(t);
    register_inspect_commands(t);
    register_lifecycle_commands(t);
    return t;
}

}  // namespace velmora
