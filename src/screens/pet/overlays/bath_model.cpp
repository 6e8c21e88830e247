#include "screens/pet/overlays/bath_model.h"

namespace velmora {

const BathSegmentRow& bath_segment_row(BathSegment s) {
    for (const auto& row : BATH_SEGMENT_AUDIO) {
        if (row.segment == s) return row;
    }
    return BATH_SEGMENT_AUDIO.front();
}

void BathModel::open() {
    open_ = true;
    soap_done_ = false;
    rinse_done_ = false;
    segment_ = BathSegment::idle;
}

void BathModel::soap() {
    soap_done_ = true;
    segment_ = BathSegment::soap;
}
void BathModel::rinse() {
    rinse_done_ = true;
    segment_ = BathSegment::rinse;
}

bool BathModel::close() {
    if (!open_ || !can_close()) return false;
    open_ = false;
    return true;
}

}  // namespace velmora
