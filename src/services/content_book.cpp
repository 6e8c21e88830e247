// The care book's written chapters; the other chapters are pictures.
#include "services/loc.h"

namespace velmora {

std::span<const BilingualRow> book_chapter_body_rows() { return {}; }

}  // namespace velmora
