/*
 * Loads a terrain: first its own shape record, then the stratum polygon list that follows it.
 */
#include "bridge/tarv/SpTopograph.h"

namespace tarv {

void CSpTopograph::Load(Archive& ar) {
  CSpShape::Load(ar);
  polygons_.Load(ar);
}

}  // namespace tarv
