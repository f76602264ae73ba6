#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {

void AddLobbyImages(SkinCatalog&) {}

}  // namespace zv::skingen
