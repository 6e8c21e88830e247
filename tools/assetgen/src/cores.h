// How many cores this process may really use: the CPUs it is allowed to run
// on and the share a container's CPU quota grants, not the machine's count.
#pragma once

namespace velmora::art {

int usable_cores();

}  // namespace velmora::art
