/*
 * Builds the shared operation table on first use by passing one registry through the concerns'
 * register functions, then hands out that same const table.
 */
#include "script/ops.h"

namespace velmora {

const OpRegistry& OpRegistry::standard() {
    static const OpRegistry reg = [] {
        OpRegistry r;
        register_record_ops(r);
        register_loc_ops(r);
        register_clock_ops(r);
        register_care_ops(r);
        register_toilet_ops(r);
        register_health_ops(r);
        register_calendar_ops(r);
        register_reports_ops(r);
        return r;
    }();
    return reg;
}

}  // namespace velmora
