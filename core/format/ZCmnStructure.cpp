// The common terrain data model, with the dialogs and boxes of its file around the filters of
// TerrainXml.h.

#include "core/format/ZCmnStructure.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/base/Constants.h"
#include "core/format/TerrainXml.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"

namespace {

// Each feature carries one of these type texts, and the Is* tests compare it exactly, so a type
// text that differs in any character matches no test and IsKnownType gives false.
constexpr char kGround[] = "FT_GROUND";
constexpr char kGroundHara[] = "FT_GROUND_HARA";
constexpr char kStratumLine[] = "FT_STRATUM_LINE";
constexpr char kStratumPolygon[] = "FT_STRATUM_POLYGON";
constexpr char kStratumPolygonHara[] = "FT_STRATUM_POLYGON_HARA";
constexpr char kSlide[] = "FT_SLIDE";
constexpr char kWater[] = "FT_WATERLINE";
constexpr char kLoad[] = "FT_LOAD";
constexpr char kTeikyaku[] = "FT_TEITYAKU";
constexpr char kCartoon[] = "FT_CARTOON";

// The file dialog of both directions.
std::optional<std::filesystem::path> ChooseXmlFile(FileDialogKind kind, const std::string& folder) {
  // Opening and saving send the same request and differ only in the dialog kind; an empty result
  // is what ReadXML and WriteXML take as a cancel and answer false.
  FileDialogRequest request;
  request.filter = "ZELKO共通地形データ(XML形式) (*.xml)|*.xml||";
  request.defaultExtension = "xml";
  request.folder = folder;
  request.defaultName = "*.xml";
  return Ui().FileDialog(kind, request);
}

// The value as the file holds it: formatted with three decimals and read back.
double ThreeDecimals(double value) {
  // kNoValue goes back untouched, so an unset value stays exactly kNoValue and is not changed by
  // rounding into a number that may no longer compare equal to it.
  if (value == kNoValue) return value;
  // For example 1.23456 becomes the text "1.235" and is read back as 1.235, the value the file
  // will hold; when the text cannot be parsed, the value comes back unchanged.
  const std::string text = FormatFixed(value, 3);
  const auto parsed = ParseDoublePrefix(text);
  return parsed ? parsed->value : value;
}

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  // The range check is done in int, before any conversion to size_t, so a negative index gives
  // null instead of wrapping round; both -1 and size() give null.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

template <class T>
int Append(std::vector<std::unique_ptr<T>>& list, const T& item) {
  // The entry is a new owned copy of the item, so the caller keeps its own object; the index is
  // the size after the push minus one, so the first add gives 0.
  list.push_back(std::make_unique<T>(item));
  return static_cast<int>(list.size()) - 1;
}

}  // namespace

// ---- CZCmnVertex, CZCmnShape

void CZCmnVertex::SetXY(int id, double x, double y) {
  id_ = id;
  x_ = x;
  y_ = y;
}

void CZCmnShape::SetVertexXY(double x, double y) {
  // The id becomes -1 so that MakeVertex can number the shape later; the coordinates are rounded
  // first so that FindSameXY compares the values the file will hold.
  vertex_.SetXY(-1, ThreeDecimals(x), ThreeDecimals(y));
}

void CZCmnShape::SetType(int arcType, int strengthType) {
  arcType_ = arcType;
  strengthType_ = strengthType;
}

void CZCmnShape::GetType(int& arcType, int& strengthType) const {
  arcType = arcType_;
  strengthType = strengthType_;
}

void CZCmnShape::SetArc(double cx, double cy, double r) {
  // Only the centre and radius change here; the start and end angles in slots 3 and 4 keep what
  // they held.
  arc_[0] = cx;
  arc_[1] = cy;
  arc_[2] = r;
}

void CZCmnShape::SetArc(double cx, double cy, double r, double start, double end) {
  arc_ = {cx, cy, r, start, end};
}

void CZCmnShape::GetArc(double& cx, double& cy, double& r) const {
  cx = arc_[0];
  cy = arc_[1];
  r = arc_[2];
}

void CZCmnShape::GetArc(double& cx, double& cy, double& r, double& start, double& end) const {
  // Reuses the three-value getter for the first three slots and then adds the two angles.
  GetArc(cx, cy, r);
  start = arc_[3];
  end = arc_[4];
}

// ---- CZCmnFeature

CZCmnFeature& CZCmnFeature::operator=(const CZCmnFeature& other) {
  // Goes through SetData because shapes_ holds unique_ptr entries, which cannot be copied member
  // by member; each shape needs a new owned copy.
  SetData(other);
  return *this;
}

void CZCmnFeature::SetData(const CZCmnFeature& other) {
  // The self check is needed: without it, shapes_.clear() would destroy the very shapes the loop
  // then copies from.
  if (&other == this) return;
  name_ = other.name_;
  type_ = other.type_;
  geology_ = other.geology_;
  lineColor_ = other.lineColor_;
  paintColor_ = other.paintColor_;
  gammaT_ = other.gammaT_;
  gammaS_ = other.gammaS_;
  c_ = other.c_;
  phi_ = other.phi_;
  gammaW_ = other.gammaW_;
  taupOnly_ = other.taupOnly_;
  frictionN_ = other.frictionN_;
  frictionTaup_ = other.frictionTaup_;
  loadKind_ = other.loadKind_;
  load_ = other.load_;
  loadModel_ = other.loadModel_;
  cartoonKind_ = other.cartoonKind_;
  circle_ = other.circle_;
  // The shapes are cleared first so that the target ends up with exactly the other's shapes, each
  // one a fresh copy made through AddNewShape.
  shapes_.clear();
  for (const auto& shape : other.shapes_) AddNewShape(*shape);
}

void CZCmnFeature::SetTyped(std::string_view type, const std::string& name,
                            std::uint32_t lineColor) {
  // Only the type, name and line colour are set; geology, paint colour, soil values, loads and
  // circle keep what they held, so a reused feature carries its old values unless Init runs first.
  type_ = type;
  name_ = name;
  lineColor_ = lineColor;
}

void CZCmnFeature::SetGround(const std::string& name, std::uint32_t color) {
  SetTyped(kGround, name, color);
}

void CZCmnFeature::SetGroundHara(const std::string& name, std::uint32_t color) {
  SetTyped(kGroundHara, name, color);
}

void CZCmnFeature::SetStratumLine(const std::string& name, std::uint32_t color) {
  SetTyped(kStratumLine, name, color);
}

void CZCmnFeature::SetTypedPolygon(std::string_view type, const std::string& name,
                                   const std::string& geology, std::uint32_t lineColor,
                                   std::uint32_t paintColor) {
  SetTyped(type, name, lineColor);
  // The polygon setters add geology and paint colour on top of what SetTyped sets.
  geology_ = geology;
  paintColor_ = paintColor;
}

void CZCmnFeature::SetStratumPolygon(const std::string& name, const std::string& geology,
                                     std::uint32_t lineColor, std::uint32_t paintColor) {
  SetTypedPolygon(kStratumPolygon, name, geology, lineColor, paintColor);
}

void CZCmnFeature::SetStratumPolygonHara(const std::string& name, const std::string& geology,
                                         std::uint32_t lineColor, std::uint32_t paintColor) {
  SetTypedPolygon(kStratumPolygonHara, name, geology, lineColor, paintColor);
}

void CZCmnFeature::SetSlide(const std::string& name, std::uint32_t color) {
  SetTyped(kSlide, name, color);
}

void CZCmnFeature::SetWater(const std::string& name, std::uint32_t color, double gammaW) {
  SetTyped(kWater, name, color);
  // Water is the only type setter that sets a value beyond the colours: its unit weight.
  gammaW_ = gammaW;
}

void CZCmnFeature::SetLoad(const std::string& name, std::uint32_t color) {
  SetTyped(kLoad, name, color);
}

void CZCmnFeature::SetTeikyaku(const std::string& name, std::uint32_t color) {
  SetTyped(kTeikyaku, name, color);
}

void CZCmnFeature::SetCartoon(const std::string& name, std::uint32_t color) {
  SetTyped(kCartoon, name, color);
}

void CZCmnFeature::SetStratumProp(double gammaT, double gammaS, double c, double phi,
                                  double frictionN, double frictionTaup, bool taupOnly) {
  gammaT_ = gammaT;
  gammaS_ = gammaS;
  c_ = c;
  phi_ = phi;
  frictionN_ = frictionN;
  frictionTaup_ = frictionTaup;
  taupOnly_ = taupOnly;
}

void CZCmnFeature::GetStratumProp(double& gammaT, double& gammaS, double& c, double& phi,
                                  double& frictionN, double& frictionTaup, bool& taupOnly) const {
  gammaT = gammaT_;
  gammaS = gammaS_;
  c = c_;
  phi = phi_;
  frictionN = frictionN_;
  frictionTaup = frictionTaup_;
  taupOnly = taupOnly_;
}

void CZCmnFeature::SetLoadDist(double x1, double x2, double q1, double q2) {
  // A distributed load sets kind 0 and load slots 0 to 3; slot 4 keeps what it held.
  loadKind_ = 0;
  load_[0] = x1;
  load_[1] = x2;
  load_[2] = q1;
  load_[3] = q2;
}

void CZCmnFeature::GetLoadDist(double& x1, double& x2, double& q1, double& q2) const {
  x1 = load_[0];
  x2 = load_[1];
  q1 = load_[2];
  q2 = load_[3];
}

void CZCmnFeature::SetLoadConcent(double position, double load, double further) {
  // A concentrated load sets kind 1 and uses slots 0, 2 and 4; slots 1 and 3 keep their old
  // values, and GetLoadDist on such a feature still returns them.
  loadKind_ = 1;
  load_[0] = position;
  load_[2] = load;
  load_[4] = further;
}

void CZCmnFeature::GetLoadConcent(double& position, double& load, double& further) const {
  position = load_[0];
  load = load_[2];
  further = load_[4];
}

void CZCmnFeature::SetLoadModel(bool a, bool b, bool c) { loadModel_ = {a, b, c}; }

void CZCmnFeature::GetLoadModel(bool& a, bool& b, bool& c) const {
  a = loadModel_[0];
  b = loadModel_[1];
  c = loadModel_[2];
}

void CZCmnFeature::SetCartoonCircle(double x, double y, double r) {
  // Kind 1 marks a circle and SetCartoonLine sets 0; the default kind of -1 leaves a cartoon that
  // is neither a line nor a circle.
  cartoonKind_ = 1;
  circle_ = {x, y, r};
}

void CZCmnFeature::GetCartoonCircle(double& x, double& y, double& r) const {
  x = circle_[0];
  y = circle_[1];
  r = circle_[2];
}

void CZCmnFeature::GetLine(std::string& name, std::uint32_t& color) const {
  // Shared by every typed getter; it reads the fields whatever the type text is.
  name = name_;
  color = lineColor_;
}

void CZCmnFeature::GetStratumPolygon(std::string& name, std::string& geology,
                                     std::uint32_t& lineColor, std::uint32_t& paintColor) const {
  GetLine(name, lineColor);
  geology = geology_;
  paintColor = paintColor_;
}

void CZCmnFeature::GetWater(std::string& name, std::uint32_t& color, double& gammaW) const {
  GetLine(name, color);
  gammaW = gammaW_;
}

bool CZCmnFeature::IsGround() const { return type_ == kGround; }
bool CZCmnFeature::IsGroundHara() const { return type_ == kGroundHara; }
bool CZCmnFeature::IsStratumLine() const { return type_ == kStratumLine; }
bool CZCmnFeature::IsStratumPolygon() const { return type_ == kStratumPolygon; }
bool CZCmnFeature::IsStratumPolygonHara() const { return type_ == kStratumPolygonHara; }
bool CZCmnFeature::IsSlide() const { return type_ == kSlide; }
bool CZCmnFeature::IsWater() const { return type_ == kWater; }
bool CZCmnFeature::IsTeikyaku() const { return type_ == kTeikyaku; }
bool CZCmnFeature::IsLoad() const { return type_ == kLoad; }
bool CZCmnFeature::IsCartoon() const { return type_ == kCartoon; }
bool CZCmnFeature::IsKnownType() const {
  // IsLoad and IsCartoon ignore the kind, so a load or cartoon feature whose kind is still -1
  // counts as known here, yet fails every kind test below.
  return IsGround() || IsGroundHara() || IsStratumLine() || IsStratumPolygon() ||
         IsStratumPolygonHara() || IsSlide() || IsWater() || IsLoad() || IsTeikyaku() ||
         IsCartoon();
}
// Both the type text and the kind must match; a load feature with kind -1 is neither distributed
// nor concentrated.
bool CZCmnFeature::IsLoadDist() const { return IsLoad() && loadKind_ == 0; }
bool CZCmnFeature::IsLoadConcent() const { return IsLoad() && loadKind_ == 1; }
bool CZCmnFeature::IsCartoonLine() const { return IsCartoon() && cartoonKind_ == 0; }
bool CZCmnFeature::IsCartoonCircle() const { return IsCartoon() && cartoonKind_ == 1; }

int CZCmnFeature::AddNewShape(const CZCmnShape& shape) { return Append(shapes_, shape); }

CZCmnShape* CZCmnFeature::GetAtShape(int index) { return At(shapes_, index); }

const CZCmnShape* CZCmnFeature::GetAtShape(int index) const { return At(shapes_, index); }

// ---- CZCmnJobSite

std::string CZCmnJobSite::GetComment(int i) const {
  // Any index outside 0..kComments-1 reads as an empty string, and SetComment ignores it.
  if (i < 0 || i >= kComments) return {};
  return comments_[static_cast<std::size_t>(i)];
}

void CZCmnJobSite::SetComment(int i, const std::string& text) {
  if (i < 0 || i >= kComments) return;
  comments_[static_cast<std::size_t>(i)] = text;
}

void CZCmnJobSite::GetSiteArea(double& x1, double& x2, double& y1, double& y2) const {
  x1 = area_[0];
  x2 = area_[1];
  y1 = area_[2];
  y2 = area_[3];
}

void CZCmnJobSite::SetSiteArea(double x1, double x2, double y1, double y2) {
  area_ = {x1, x2, y1, y2};
}

void CZCmnJobSite::GetSiteGrid(double& g1, double& g2, double& g3, double& g4) const {
  g1 = grid_[0];
  g2 = grid_[1];
  g3 = grid_[2];
  g4 = grid_[3];
}

void CZCmnJobSite::SetSiteGrid(double g1, double g2, double g3, double g4) {
  grid_ = {g1, g2, g3, g4};
}

void CZCmnJobSite::GetSiteAutoGrid(int& flag, double& deltaY) const {
  // Any nonzero stored flag reads back as 1: setting 5 gives 1 here, while the field itself still
  // holds 5.
  flag = autoArea_ != 0 ? 1 : 0;
  deltaY = deltaY_;
}

void CZCmnJobSite::SetSiteAutoGrid(int flag, double deltaY) {
  autoArea_ = flag;
  deltaY_ = deltaY;
}

// ---- CZCmnStructure

void CZCmnStructure::Init() {
  // The condition record and error_ are left as they are, and the read version goes back to
  // kWriteVersion.
  path_.clear();
  readVersion_ = kWriteVersion;
  appName_.clear();
  appVersion_.clear();
  appNote_.clear();
  site_.Init();
  vertices_.clear();
  features_.clear();
}

void CZCmnStructure::SetApp(const std::string& name, const std::string& version,
                            const std::string& note) {
  appName_ = name;
  appVersion_ = version;
  appNote_ = note;
}

void CZCmnStructure::GetApp(std::string& name, std::string& version, std::string& note) const {
  name = appName_;
  version = appVersion_;
  note = appNote_;
}

int CZCmnStructure::AddNewVertex(const CZCmnVertex& vertex) { return Append(vertices_, vertex); }

CZCmnVertex* CZCmnStructure::GetAtVertex(int index) { return At(vertices_, index); }

const CZCmnVertex* CZCmnStructure::GetAtVertex(int index) const { return At(vertices_, index); }

int CZCmnStructure::AddNewFeature(const CZCmnFeature& feature) {
  return Append(features_, feature);
}

CZCmnFeature* CZCmnStructure::GetAtFeature(int index) { return At(features_, index); }

const CZCmnFeature* CZCmnStructure::GetAtFeature(int index) const { return At(features_, index); }

void CZCmnStructure::MakeVertex() {
  // Any earlier numbering is dropped; features and shapes are then walked in order, so ids follow
  // first appearance. Shapes at A, B and then A again get ids 0, 1 and 0.
  vertices_.clear();
  for (const auto& feature : features_) {
    for (int s = 0; s < feature->GetSizeShape(); ++s) {
      CZCmnShape& shape = *feature->GetAtShape(s);
      const double x = shape.GetVertexX();
      const double y = shape.GetVertexY();
      int id = FindSameXY(x, y);
      if (id < 0) {
        // The id is taken as the size before the add, which is the index the new vertex gets, so
        // every id equals its position in vertices_.
        id = GetSizeVertex();
        CZCmnVertex vertex;
        vertex.SetXY(id, x, y);
        AddNewVertex(vertex);
      }
      shape.SetVertexNum(id);
    }
  }
}

int CZCmnStructure::FindSameXY(double x, double y) const {
  // A linear search that returns the first match, so MakeVertex costs time in proportion to the
  // square of the shape count.
  for (int i = 0; i < GetSizeVertex(); ++i) {
    const CZCmnVertex& v = *vertices_[static_cast<std::size_t>(i)];
    // The tolerance is checked on each axis separately (a square, not a circle), and it is strict:
    // a difference equal to kSamePoint does not match.
    if (std::fabs(v.GetX() - x) < kSamePoint && std::fabs(v.GetY() - y) < kSamePoint) return i;
  }
  return -1;
}

// ---- The file

bool CZCmnStructure::ReadXML(const std::string& folder) {
  const auto chosen = ChooseXmlFile(FileDialogKind::Open, folder);
  // A cancelled dialog gives false with no message; a refused file is reported by ReadXMLDirect
  // itself.
  return chosen && ReadXMLDirect(chosen->string());
}

bool CZCmnStructure::ReadXMLDirect(const std::string& path) {
  // cond_ is handed in so that the fresh structure starts from this condition record before the
  // file's COND is read over it.
  ReadResult<CZCmnStructure> read = ReadTerrainXmlFile(path, cond_);
  // On failure the message box is shown here, unlike WriteXMLDirect, and nothing but error_
  // changes, because the content is moved in only on success.
  if (!read.content) {
    error_ = std::move(read.reason);
    ShowFileFailure(error_);
    return false;
  }
  *this = std::move(*read.content);
  path_ = path;
  return true;
}

bool CZCmnStructure::WriteXML(const std::string& folder) {
  const auto chosen = ChooseXmlFile(FileDialogKind::Save, folder);
  // WriteXMLDirect shows no message, so the box for a failed write is shown only here; a cancel
  // gives false with no box.
  if (!chosen) return false;
  if (WriteXMLDirect(chosen->string())) return true;
  ShowFileFailure(error_);
  return false;
}

bool CZCmnStructure::WriteXMLDirect(const std::string& path) {
  WriteResult written = WriteTerrainXmlFile(*this, path);
  // error_ takes the result's reason whether or not the write succeeded; path_ changes only on
  // success.
  error_ = std::move(written.reason);
  if (!written.written) return false;
  path_ = path;
  return true;
}
