#pragma once
// Z_PtarvIn9's exports: the CAD import that the stage manager runs, the loading of slope-stability
// documents with their case selection, and the queries on the shapes either produced. Behind them
// lives one module state per process (bridge/module/ModuleState.h): a document of the
// slope-stability modules, whose stand-in is bridge/tarv/, the default CAD extension and the last
// slip surface with its drawing object.
//
// Shape kinds: 0 terrain, 1 stratum lines, 2 water level, 3 slip surfaces; 6 the stratum polygons
// of the selected case's terrain. Strings are UTF-8, copied into the caller's buffers cut to fit
// (never inside a character) and terminated. No export throws: refusals are -1 (or 0 where the
// export says so). Queries return -1 until a case is selected: until an import ended with OK, a
// shape was added or a document's case was chosen. Where the caller passes null arrays, nothing is
// copied and the count is returned, so that the caller sizes its arrays.

#include <functional>

class QDialog;

// The arc of a slip surface as its drawing object keeps it: the three points it runs through.
struct ZPtarvInArc {
  double x[3];
  double y[3];
};

struct ZPtarvInPoint {
  double x;
  double y;
};

// The soil of a stratum polygon. A polygon whose soil has an empty name is blank.
struct ZPtarvInTisoProperty {
  char name[82];
  int colour;       // 0x00BBGGRR
  double gammaT;    // wet unit weight (kN/m3)
  double gammaSat;  // saturated unit weight (kN/m3)
  double cohesion;  // (kN/m2)
  double phi;       // angle of internal friction (degrees)
};

// The selected case with what its document gives all cases.
struct ZPtarvInCasePac {
  char caseName[82];
  char siteName[82];  // the condition list's site and survey-line names
  char lineName[82];
  double extent[4];  // the condition list's model extent: left, right, bottom, top
  int siUnit;        // the SI-unit flag
  int regDistOn;     // the slice list's distance switch
  double regDist;    // and its distance
  int nu0;
  double waterFit;   // how the water level follows the ground
  int distribution;  // the water pressure's distribution flag
  double ganmaW;     // unit weight of water (kN/m3)
  int repeat;        // 1 when the case runs the repeated circle search
};

// The most stratum lines an import hands over; the import dialog says when a layer holds more.
inline constexpr int kZPtarvInMaxStratumLines = 400;

extern "C" {

// ---- What the stage manager calls ----

// The free-all routine, then a new condition list, repeat list, countermeasure record and shape
// array; no case is selected.
void Z_PtarvIn_Init();
void Z_PtarvIn_SetDefaultExt(const char* extension);
// Runs the CAD import dialog. The eight ints: show the terrain, stratum, water and slip-surface
// rows; offer SXF/STEP and DWG in the file filter (only DXF is read, so the filter offers DXF
// whatever they say); show the bottom-level controls; the control mode. 1 after OK (the shapes
// then stand in the selected case), else 0.
int Z_PtarvIn_OpenCadFile(const char* initialPath, int terrainRow, int stratumRow, int waterRow,
                          int slideRow, int sxfStep, int dwg, int bottomLevel, int controlMode);
// The number of shapes of a kind (0 terrain, 1 stratum line, 2 water level, 3 slip surface, 6 the
// terrain's stratum polygons) in the selected case; -1 for another kind, without a selected case,
// or for kind 6 when the case has no terrain to hold the polygons.
int Z_PtarvIn_GetShapeCount(int kind);
// Copies the points of shape n into x and y (and, for a slip surface, the point styles into a
// non-null styles); the arrays must hold the point count. Returns the point count.
int Z_PtarvIn_GetCoordinats(int kind, int n, double* x, double* y, int* styles);
// The free-all routine; harmless when already empty.
void Z_PtarvIn_Exit();

// ---- Self-test and documents ----

// Copies "Z_PtarvIn.dll Test" into a buffer of `size` bytes; returns 1.
int Z_PtarvIn_Test(char* buffer, int size);
// Reads a slope-stability document into the module: its condition list, repeat list,
// countermeasure record and cases replace the module's; the selection stays. 0, with the module
// as it was, for a file that cannot be opened, of another magic, damaged or cut short, and before
// Z_PtarvIn_Init.
int Z_PtarvIn_Load(const char* path);
// Asks for a document, loads it and lets the user choose a case in CTarvCaseSelectDlg; the chosen
// case becomes the selected one with its stratum lines rebuilt from its terrain's polygons, and
// the path goes into a non-null buffer of `size` bytes. 1 when a case was chosen, else 0 (a
// cancelled choice of the case runs Z_PtarvIn_Init).
int Z_PtarvIn_OpenSelect(char* path, int size);

// ---- Shapes ----

// The name of shape n, cut to a buffer of `size` bytes; the name's length in bytes, or -1.
int Z_PtarvIn_GetShapeName(int kind, int n, char* buffer, int size);
// As Z_PtarvIn_GetCoordinats, with the slip surface's point styles and strength types; null
// arrays are not written.
int Z_PtarvIn_GetSlideCoordinats(int kind, int n, double* x, double* y, int* styles,
                                 int* strengthTypes);
// Adds a terrain (0), stratum line (1, named "地層境界") or water level (2) to the selected case,
// creating and selecting a case when there is none; or a stratum polygon (6, at least three
// points, closed back to its first) without soil to the selected case's terrain. The new shape's
// index among the case's shapes of that kind, or -1 for another kind, a negative count, no
// condition list, or (kind 6) no terrain.
int Z_PtarvIn_AddShape(int kind, int count, const double* x, const double* y);
// Adds a polygon (at least three points, closed back to its first) with its soil to the module's
// shape array, whose polygons lend their soil to those Z_PtarvIn_CreatePolygon makes. Its index,
// or -1.
int Z_PtarvIn_AddPrePolygon(int count, const double* x, const double* y,
                            const ZPtarvInTisoProperty* property);
// Makes the points the module's slip surface (style 1 begins an arc through it and the next two
// points) and rebuilds its drawing object. Returns the point count, or -1.
int Z_PtarvIn_SetSlideShape(int count, const double* x, const double* y, const int* styles);

// ---- Stratum polygons of the selected case's terrain ----

// Makes the terrain's polygons from the terrain and the case's stratum lines, closed at the
// bottom by the model bottom (or the lines' lowest point below it); points within the tolerance
// join. The polygons of the module's shape array lend their soil to the new polygons that hold
// their inner points. The polygon count; -1 without a selected case or terrain, for a negative
// tolerance, and when no polygon results (then, with showMessage, after the message
// "CADデータからの地形取り込みができません"). The terrain's polygons change only on success.
int Z_PtarvIn_CreatePolygon(double tolerance, int showMessage);
// The same with the faces the lines enclose among themselves, without a bottom (a terrain alone
// is one polygon), at the tolerance 0.001 and without a message.
int Z_PtarvIn_CreatePolygon_RoundEdge();
// A point inside polygon i; inside is 1 when there is one, 0 (with the no-value point) for a
// polygon without an inside. 1, or -1 without a selected case, terrain or polygon i.
int Z_PtarvIn_GetPolyInner(int polygon, ZPtarvInPoint* inner, int* inside);
// The last polygon that contains the point; -1 for none, or without a selected case or terrain.
int Z_PtarvIn_FindPolygon(double x, double y);
// Where the segment (x1, y1)-(x2, y2) crosses the polygons' edges, ordered by the distance from
// (x1, y1), a crossing shared by neighbouring polygons once. The count, or -1.
int Z_PtarvIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* x,
                                      double* y);
// The soil of polygon i. 1, or -1.
int Z_PtarvIn_GetTisoProperty(ZPtarvInTisoProperty* property, int polygon);

// ---- Slip surface and case data ----

// The points of the slip surface's drawing object; 0 without one.
int Z_PtarvIn_GetSlidePointsCount();
// Point i of the drawing object, and whether it belongs to an arc (then the arc too). 1, or 0
// without a slip surface or for i out of range.
int Z_PtarvIn_GetSlidePoint(int i, double* x, double* y, int* onArc, ZPtarvInArc* arc);
// Fills the record for the selected case. 1, or -1 (nothing written) without one.
int Z_PtarvIn_GetCasePac(ZPtarvInCasePac* pac);
// The condition list's name (the site's name), cut to a buffer of `size` bytes; its length in
// bytes, or -1 without a condition list.
int Z_PtarvIn_GetMainName(char* buffer, int size);
// The bottom level that the import dialog set (the condition list's bottom level).
double Z_PtarvIn_GetModelBottom();

// ---- The node-and-link view of the terrain's polygons (bridge/module/NodeLinks.h) ----
// Polygons are those with soil, blank polygons those without, the first 50 of each; nodes are
// the polygons' distinct points, at most 500; a point that is no node has the number -1. Every
// query returns -1 without a selected case, condition list or terrain, or for an index out of
// range.

// Copies the nodes into x and y; the node count.
int Z_PtarvIn_GetPolygonNodes(double* x, double* y);
int Z_PtarvIn_GetPolygonCount();
// Copies the node numbers of polygon i, its points from the last to the first; their count.
int Z_PtarvIn_GetPolygonLink(int i, int* links);
int Z_PtarvIn_GetBlankCount();
int Z_PtarvIn_GetPolygonLink_Blank(int i, int* links);
// Copies the node numbers of the water line's points; their count.
int Z_PtarvIn_GetPolygonLink_Waterline(int* links);
int Z_PtarvIn_GetNodeCount();
// Node i. 1, or -1.
int Z_PtarvIn_GetNode(int i, double* x, double* y);
int Z_PtarvIn_GetLinkCount_Poly(int i);
// The node number of point j of polygon i.
int Z_PtarvIn_GetLink_Poly(int i, int j);
int Z_PtarvIn_GetLinkCount_Blank(int i);
int Z_PtarvIn_GetLink_Blank(int i, int j);
int Z_PtarvIn_GetLinkCount_Waterline();
// Point i of the water line and its node number. 1, or -1.
int Z_PtarvIn_GetLink_Waterline(int i, ZPtarvInPoint* point, int* node);
// Copies the node numbers of the terrain's points; their count.
int Z_PtarvIn_GetTikeiLink(int* links);
}

// How Z_PtarvIn_OpenCadFile and Z_PtarvIn_OpenSelect run their dialogs modally: the stage manager
// hands over its own modal runner, so that tests script the dialogs and nothing here calls
// exec(). Without one the dialogs are not shown and end as cancelled.
void Z_PtarvIn_SetModalRunner(std::function<int(QDialog&)> runner);
