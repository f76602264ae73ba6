#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {

void AddRoomImages(SkinCatalog&) {}

}  // namespace zv::skingen
