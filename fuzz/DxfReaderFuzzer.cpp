// The DXF reader of the CAD import and the import's rules: the input is a whole file. A refused
// file names its reason; a read one holds only finite coordinates and entities the import can
// take, and its first four layers, taken as the import's rows, join and map into the module state
// as the import dialog's OK does.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/CadImportRules.h"
#include "platform/cad/DxfReader.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

bool Finite(const CadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void CheckEntity(const DxfEntity& entity) {
  if (entity.kind == DxfEntity::kPolyline) {
    if (entity.points.size() < 2) Finding("a polyline with fewer than two points");
    for (const CadPoint& p : entity.points) {
      if (!Finite(p)) Finding("a polyline point that is not finite");
    }
  } else if (entity.kind == DxfEntity::kArc) {
    if (!Finite(entity.centre) || !(entity.radius > 0) || !std::isfinite(entity.radius) ||
        !std::isfinite(entity.start) || !std::isfinite(entity.end)) {
      Finding("an arc that cannot be drawn");
    }
  } else {
    Finding("an entity of another kind");
  }
}

// The joined line keeps one style per point, no point within 0.001 of the one before, and no
// more points than its pieces hold.
void CheckJoin(const std::vector<CadImportEntity>& pieces) {
  const JoinedLine line = JoinPieces(pieces);
  if (line.styles.size() != line.points.size()) Finding("a joined line without a style per point");
  std::size_t given = 0;
  for (const CadImportEntity& piece : pieces) given += piece.points.size();
  if (line.points.size() > given) Finding("a joined line with more points than its pieces");
  if (!pieces.empty() && line.gaps.size() >= pieces.size()) Finding("a gap for every piece");
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    if (std::abs(line.points[i].x - line.points[i - 1].x) < 0.001 &&
        std::abs(line.points[i].y - line.points[i - 1].y) < 0.001) {
      Finding("a joined line with a point doubled");
    }
  }
}

// The module holds one line for the terrain and the water row, with the points the row's pieces
// join into, and the stratum row's lines up to the limit.
void CheckModule(const CadImportRows& rows, const CadMapping& mapping) {
  for (const int row : {kCadTerrainRow, kCadWaterRow}) {
    const std::vector<CadPoint> line =
        RowLines(row, MappedPieces(rows[static_cast<std::size_t>(row)], mapping)).front();
    const int shapes = Z_PtarvIn_GetShapeCount(row);
    if (shapes != (line.empty() ? 0 : 1)) Finding("a terrain or water row that is not one line");
    if (shapes == 1 && Z_PtarvIn_GetCoordinats(row, 0, nullptr, nullptr, nullptr) !=
                           static_cast<int>(line.size())) {
      Finding("a line the module holds otherwise than joined");
    }
  }
  if (Z_PtarvIn_GetShapeCount(kCadStrataRow) > kZPtarvInMaxStratumLines) {
    Finding("more stratum lines than the import takes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const DxfReadResult result = ReadDxf(file);
  if (const auto* error = std::get_if<DxfReadError>(&result)) {
    if (error->reason.empty()) Finding("a refused file gives no reason");
    return 0;
  }
  const std::vector<DxfLayerContent>& layers = std::get<DxfContent>(result).layers;
  for (const DxfLayerContent& layer : layers) {
    for (const DxfEntity& entity : layer.entities) CheckEntity(entity);
  }

  CadImportRows rows;
  for (int row = 0; row < kCadImportRows && static_cast<std::size_t>(row) < layers.size(); ++row) {
    const std::vector<DxfEntity>& entities = layers[static_cast<std::size_t>(row)].entities;
    const long taken = TakenEntityCount(row, static_cast<long>(entities.size()));
    for (long i = 0; i < taken; ++i) {
      rows[static_cast<std::size_t>(row)].push_back(
          ImportEntityOf(entities[static_cast<std::size_t>(i)]));
    }
    CheckJoin(rows[static_cast<std::size_t>(row)]);
  }
  const CadExtents extents = ExtentsOfRows(rows);
  const CadMapping mapping{.scale = 1, .fitMinimum = true, .low = {extents.xMin, extents.yMin}};
  ImportRows(rows, mapping, extents.Found() ? AutoBottomLevel(extents, mapping) : 0);
  CheckModule(rows, mapping);
  Z_PtarvIn_Exit();
  return 0;
}
