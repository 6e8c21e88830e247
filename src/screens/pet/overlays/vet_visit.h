// The vet visit as the player sees it: three popups in turn, the weighing,
// the temperature and the treatment, each opened by the previous one's
// button. The visit itself is the simulation's timer; the popups neither
// wait for it nor hold it.
#pragma once

#include <string>

namespace velmora {

class Node;
struct PetContext;

enum class VetReason { illness, vaccine, checkup };

// The weighing names the pet through the context's `pet_name`.
struct VetVisitTexts {
    std::string weight_range;  // "3–5"
};

// Opens the weighing; its "Got it" opens the temperature, and so on.
Node* start_vet_visit_sequence(const PetContext& ctx, VetReason reason, const VetVisitTexts& texts);

}  // namespace velmora
