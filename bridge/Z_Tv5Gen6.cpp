/*
 * Turns drawing calls into an in-memory CadDrawing, previews it in a widget and writes it as DXF;
 * for the CAD import it also reads a DXF file into loaded_, copies its layers and entities into
 * the drawing so the preview shows them, and serves them back by layer. The Cad* members only edit
 * drawing_ or loaded_ and schedule repaints, while CadZoomFit sets window_, the world rectangle
 * that paintEvent fits into the widget before PreviewPainter draws each entity. CadEntityRecord
 * selections hold pointers into loaded_, so they must be read before the next successful
 * CadOpenFile replaces it.
 */
#include "bridge/Z_Tv5Gen6.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>

#include "platform/cad/DxfWriter.h"

namespace {

// Converts the radian text angle into the degrees QPainter::rotate takes.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Seed for the min/max scan in CadZoomFit: any real coordinate is below it and above its negative.
constexpr double kNoExtent = 9e32;
// The grey painted around the paper or loaded window.
const QColor kOutside(160, 160, 160);

// COLORREF keeps red in the low byte and blue in the third, so 0x0000FF00 gives pure green and
// 0x000000FF pure red.
QColor ColourOfColorref(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The DXF palette colours the pens use; 7 draws black on the white paper.
QColor ColourOfPen(const CadPenColour& pen) {
  // An explicit RGB value wins; only without one is the palette index used, and any index not
  // listed below falls to black.
  if (pen.rgb) return QColor::fromRgb(static_cast<QRgb>(*pen.rgb));
  switch (pen.index) {
    case 1:
      return Qt::red;
    case 2:
      return QColor(192, 192, 0);
    case 3:
      return QColor(0, 160, 0);
    case 4:
      return QColor(0, 160, 160);
    case 5:
      return Qt::blue;
    case 6:
      return Qt::magenta;
    case 8:
      return QColor(128, 128, 128);
    case 9:
      return QColor(192, 192, 192);
    default:
      return Qt::black;
  }
}

// Draws the entities in world coordinates; the painter's transform maps them into the widget.
class PreviewPainter {
 public:
  // Holds references only, so it lives just inside one paintEvent; pixelsPerMetre is that event's
  // world-to-pixel scale.
  PreviewPainter(QPainter& painter, const CadDrawing& drawing, double pixelsPerMetre)
      : painter_(painter), drawing_(drawing), pixelsPerMetre_(pixelsPerMetre) {}

  void operator()(const CadPolyline& line) const {
    // A polyline without points draws nothing.
    if (line.points.empty()) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.points.size()));
    for (const CadPoint& p : line.points) polygon << QPointF(p.x, p.y);
    painter_.setPen(PenFor(line.pen));
    if (line.fill) {
      // The brush is reset right after filling so the entities drawn next are outlined only.
      painter_.setBrush(ColourOfColorref(*line.fill));
      painter_.drawPolygon(polygon);
      painter_.setBrush(Qt::NoBrush);
    } else {
      painter_.drawPolyline(polygon);
    }
  }

  void operator()(const CadArc& arc) const {
    // The sweep is brought into (0, 2π], counterclockwise from start: start 3π/2 and end π/2 give
    // fmod(−π) = −π, then π; equal start and end give a full circle.
    double sweep = std::fmod(arc.end - arc.start, 2 * std::numbers::pi);
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    // Walked as short chords in world coordinates, so the y-up transform turns it the right way.
    QPainterPath path;
    // About 32 chords per radian, never fewer than 8: a full circle takes 201, a quarter circle
    // 50.
    const int steps = std::max(8, static_cast<int>(sweep * 32));
    for (int i = 0; i <= steps; ++i) {
      const double a = arc.start + sweep * i / steps;
      const QPointF p(arc.centre.x + arc.radius * std::cos(a),
                      arc.centre.y + arc.radius * std::sin(a));
      if (i == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
    painter_.setPen(PenFor(arc.pen));
    painter_.drawPath(path);
  }

  void operator()(const CadText& text) const {
    // Text height is paper millimetres, turned into world metres by the drawing's scale and then
    // into pixels; text under one pixel high is skipped.
    const double height = text.height * drawing_.MetresPerMillimetre() * pixelsPerMetre_;
    if (height < 1) return;
    // The anchor is mapped to device pixels and the transform dropped, so the y-up flip does not
    // mirror the glyphs.
    const QPointF at = painter_.transform().map(QPointF(text.at.x, text.at.y));
    painter_.save();
    painter_.resetTransform();
    painter_.translate(at);
    // Device y runs downward, so a counterclockwise world angle becomes a negative rotation here.
    painter_.rotate(-text.angle * kDegreesPerRadian);
    QFont font = painter_.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height))));
    painter_.setFont(font);
    painter_.setPen(ColourOfPen(drawing_.PenColour(text.pen)));
    const QString string = QString::fromStdString(text.text);
    const double width = painter_.fontMetrics().horizontalAdvance(string);
    double x = 0;
    double y = 0;
    // drawText puts the baseline at y; moving it down by half the height centres the text on the
    // anchor, and the width shifts it left for the right and centre places.
    switch (text.place) {
      case CadTextPlace::MiddleLeft:
        y = height / 2;
        break;
      case CadTextPlace::MiddleRight:
        x = -width;
        y = height / 2;
        break;
      case CadTextPlace::MiddleCentre:
        x = -width / 2;
        y = height / 2;
        break;
      case CadTextPlace::BaselineLeft:
        break;
    }
    painter_.drawText(QPointF(x, y), string);
    painter_.restore();
  }

 private:
  QPen PenFor(int pen) const {
    QPen qpen(ColourOfPen(drawing_.PenColour(pen)));
    // Cosmetic pens stay one device pixel wide whatever the world scale.
    qpen.setCosmetic(true);
    return qpen;
  }

  QPainter& painter_;
  const CadDrawing& drawing_;
  double pixelsPerMetre_;
};

}  // namespace

CZ_Tv5Gen6::CZ_Tv5Gen6(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole rectangle first, so Qt need not clear it beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

void CZ_Tv5Gen6::CadSetMode48(long /*mode*/) {}

// Replaces the drawing with a default one, dropping its layers, pens and entities.
void CZ_Tv5Gen6::CadInit() { drawing_ = CadDrawing(); }

void CZ_Tv5Gen6::CadNewDrawing() { drawing_.NewDrawing(); }

void CZ_Tv5Gen6::CadSetPaper(short paper, short, double, double, double) {
  drawing_.SetPaper(paper);
}

void CZ_Tv5Gen6::CadSetDrawingArea(short mode, double halfWidth, double halfHeight, double centreX,
                                   double centreY) {
  if (mode == 1) drawing_.SetDrawingArea(halfWidth, halfHeight, centreX, centreY);
}

void CZ_Tv5Gen6::CadSetScale(short denominator) { drawing_.SetScale(denominator); }

void CZ_Tv5Gen6::CadDefineLayer(short number, const std::string& name,
                                const std::string& /*description*/) {
  drawing_.DefineLayer(number, name);
}

void CZ_Tv5Gen6::CadResetLayers() { drawing_.ResetLayers(); }

short CZ_Tv5Gen6::CadDefinePen(const std::string& name, short /*style*/, short /*width*/,
                               long colour, long /*fill*/) {
  // The COLORREF is taken bit for bit as unsigned, and the drawing's pen number is narrowed to
  // short for the callers.
  return static_cast<short>(drawing_.DefinePen(name, static_cast<std::uint32_t>(colour)));
}

void CZ_Tv5Gen6::CadSelectPen(short pen) { drawing_.SelectPen(pen); }

void CZ_Tv5Gen6::CadSelectLayer(short layer) { drawing_.SelectLayer(layer); }

void CZ_Tv5Gen6::CadBeginLine() { drawing_.BeginLine(); }

void CZ_Tv5Gen6::CadAddVertex(double x, double y) { drawing_.AddVertex(x, y); }

void CZ_Tv5Gen6::CadEndLine() { drawing_.EndLine(); }

void CZ_Tv5Gen6::CadSetFillColor(long colour) {
  drawing_.SetFillColor(static_cast<std::uint32_t>(colour));
}

void CZ_Tv5Gen6::CadAddArc(double centreX, double centreY, double radius, double start,
                           double end) {
  drawing_.AddArc(centreX, centreY, radius, start, end);
}

void CZ_Tv5Gen6::CadAddText(const std::string& text, double x, double y, double height,
                            double width, double, double angle, short placement) {
  drawing_.AddText(text, x, y, height, width, angle, placement);
}

void CZ_Tv5Gen6::CadZoomFit() {
  // Without a loaded file the window is the paper; with one it is the file's extent.
  if (!loaded_) {
    window_ = drawing_.PaperArea();
    return;
  }
  CadPoint low{kNoExtent, kNoExtent};
  CadPoint high{-kNoExtent, -kNoExtent};
  const auto widen = [&](const CadPoint& p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  };
  for (const DxfLayerContent& layer : loaded_->layers) {
    for (const DxfEntity& entity : layer.entities) {
      for (const CadPoint& p : entity.points) widen(p);
      // An arc widens the box by its whole circle, not only the swept part.
      if (entity.kind == DxfEntity::kArc) {
        widen({entity.centre.x - entity.radius, entity.centre.y - entity.radius});
        widen({entity.centre.x + entity.radius, entity.centre.y + entity.radius});
      }
    }
  }
  // A file without any point leaves low above high; the window then falls back to the unit square.
  if (low.x > high.x) {
    window_ = {CadPoint{0, 0}, CadPoint{1, 1}};
    return;
  }
  // A drawing of one line or one point still gets a window of some size.
  const double margin = std::max({high.x - low.x, high.y - low.y, 1.0}) * 0.02;
  window_ = {CadPoint{low.x - margin, low.y - margin}, CadPoint{high.x + margin, high.y + margin}};
}

short CZ_Tv5Gen6::CadOpenFile(const std::string& path) {
  DxfReadResult result = ReadDxfFile(path);
  // On failure only openError_ changes: loaded_, the drawing and earlier selections stay as they
  // were.
  if (const auto* error = std::get_if<DxfReadError>(&result)) {
    openError_ = DxfReadErrorText(*error);
    return 0;
  }
  openError_.clear();
  // Replacing loaded_ destroys the entities that earlier CadEntityRecord selections point to.
  loaded_ = std::get<DxfContent>(std::move(result));
  ShowLoaded();
  return 1;
}

void CZ_Tv5Gen6::ShowLoaded() {
  // The drawing is restarted, so anything the dialogs built before is lost; window_ stays as it
  // was until CadZoomFit runs.
  drawing_.NewDrawing();
  for (std::size_t i = 0; i < loaded_->layers.size(); ++i) {
    const DxfLayerContent& layer = loaded_->layers[i];
    // Drawing layer numbers start at 1, while CadGetLayerInfo indexes the same layers from 0.
    const int number = static_cast<int>(i) + 1;
    drawing_.DefineLayer(number, layer.name);
    drawing_.SelectLayer(number);
    for (const DxfEntity& entity : layer.entities) {
      if (entity.kind == DxfEntity::kArc) {
        drawing_.AddArc(entity.centre.x, entity.centre.y, entity.radius, entity.start, entity.end);
        continue;
      }
      // Every entity that is not an arc goes in as a polyline of its points, drawn with whatever
      // pen is selected.
      drawing_.BeginLine();
      for (const CadPoint& p : entity.points) drawing_.AddVertex(p.x, p.y);
      drawing_.EndLine();
    }
  }
  update();
}

int CZ_Tv5Gen6::CadGetLayerCount() const {
  return loaded_ ? static_cast<int>(loaded_->layers.size()) : 0;
}

std::string CZ_Tv5Gen6::CadGetLayerInfo(int layer, long& count) const {
  // count is cleared first, so callers see 0 for every out-of-range layer.
  count = 0;
  if (!loaded_ || layer < 0 || static_cast<std::size_t>(layer) >= loaded_->layers.size()) {
    return {};
  }
  const DxfLayerContent& content = loaded_->layers[static_cast<std::size_t>(layer)];
  count = static_cast<long>(content.entities.size());
  return content.name;
}

long CZ_Tv5Gen6::CadSelectLayerEntities(CadEntityRecord& record, short /*mode*/,
                                        const std::string& layer) const {
  record.selection.clear();
  if (!loaded_) return 0;
  // Every layer with that name contributes, in file order; no match leaves the selection empty.
  for (const DxfLayerContent& content : loaded_->layers) {
    if (content.name != layer) continue;
    for (const DxfEntity& entity : content.entities) record.selection.push_back(&entity);
  }
  return static_cast<long>(record.selection.size());
}

short CZ_Tv5Gen6::CadGetEntity(long index, CadEntityRecord& record) const {
  if (index < 0 || static_cast<std::size_t>(index) >= record.selection.size()) return 0;
  // The entity is copied, so the record's copy outlives a later CadReleaseEntities.
  record.entity = *record.selection[static_cast<std::size_t>(index)];
  return 1;
}

void CZ_Tv5Gen6::CadReleaseEntities(CadEntityRecord& record) const {
  record.selection.clear();
  record.entity = {};
}

void CZ_Tv5Gen6::CadRefresh() { update(); }

short CZ_Tv5Gen6::CadSaveFile(const std::string& path) {
  // Another extension fails before anything is written, so no file is touched.
  if (!IsDxfPath(path)) {
    saveError_ = std::make_error_code(std::errc::not_supported);
    return 0;
  }
  return WriteDxf(drawing_, path, saveError_) ? 1 : 0;
}

void CZ_Tv5Gen6::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kOutside);
  const double worldWidth = window_[1].x - window_[0].x;
  const double worldHeight = window_[1].y - window_[0].y;
  // A window without area leaves only the grey background.
  if (worldWidth <= 0 || worldHeight <= 0) return;
  // The whole window in sight, a margin around it, the same scale both ways, y upward.
  constexpr double kMargin = 8;
  // The smaller of the two fits keeps one scale both ways: a 336 by 256 widget and a 100 by 50
  // window give min(3.2, 4.8) = 3.2; a widget 16 pixels or less across gives no scale and draws
  // nothing more.
  const double scale =
      std::min((width() - 2 * kMargin) / worldWidth, (height() - 2 * kMargin) / worldHeight);
  if (scale <= 0) return;
  const double centreX = (window_[0].x + window_[1].x) / 2;
  const double centreY = (window_[0].y + window_[1].y) / 2;
  // Read bottom up, the steps move the window's centre to the origin, flip y and scale, then move
  // the origin to the widget's centre.
  QTransform transform;
  transform.translate(width() / 2.0, height() / 2.0);
  transform.scale(scale, -scale);
  transform.translate(-centreX, -centreY);
  painter.setTransform(transform);
  if (loaded_) {
    // A loaded file is shown on white over its whole window and is not clipped.
    painter.fillRect(QRectF(window_[0].x, window_[0].y, worldWidth, worldHeight), Qt::white);
  } else {
    const auto [low, high] = drawing_.PaperArea();
    painter.fillRect(QRectF(low.x, low.y, high.x - low.x, high.y - low.y), Qt::white);
    // Built drawings are clipped to the paper, so entities off the paper stay hidden.
    painter.setClipRect(QRectF(low.x, low.y, high.x - low.x, high.y - low.y));
  }
  // The scale is passed on so text can convert its height into pixels.
  const PreviewPainter draw(painter, drawing_, scale);
  for (const CadEntity& entity : drawing_.Entities()) std::visit(draw, entity);
}
