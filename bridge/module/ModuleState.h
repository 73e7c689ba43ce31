#pragma once
// The bridge library's module state: one set per process, behind the exports of Z_PtarvIn.h. It
// holds a document of the slope-stability modules (their stand-in is bridge/tarv/): the condition
// list, the repeat list, the countermeasure record and the shape array of polygons given
// beforehand, made by Z_PtarvIn_Init; the cases with their arc cases and the selected case; what
// a loaded document hands to the modules as a whole. Beside it: the default CAD extension, the
// last slip surface with its drawing object, and the work buffers of the node-and-link queries.
// Qt-free, so that the document reader's fuzz target links it.

#include <optional>
#include <string>
#include <vector>

#include "bridge/module/NodeLinks.h"
#include "bridge/module/SlideDrawing.h"
#include "bridge/tarv/Case.h"
#include "bridge/tarv/ConditionList.h"
#include "bridge/tarv/ShapeArray.h"
#include "bridge/tarv/SpShape.h"
#include "bridge/tarv/TarvDocument.h"
#include "bridge/tarv/TarvRecords.h"

class Archive;

struct ModuleState {
  // Made by Z_PtarvIn_Init, gone after the free-all routine.
  std::optional<tarv::CConditionList> conditions;
  std::optional<tarv::CRepeatList> repeats;
  std::optional<tarv::CTaisakukou> countermeasures;
  std::optional<tarv::CShapeArray> shapes;  // the polygons that lend their soil (AddPrePolygon)
  // The cases and, parallel to them, their arc cases.
  std::vector<tarv::CCase> cases;
  std::vector<tarv::CArcCase> arcCases;
  int selected = -1;

  // What a loaded document hands to the modules as a whole.
  int docVersion = 0;
  tarv::CCaseCommon caseCommon;
  tarv::CUnitFilter unitFilter;
  double regDist = 0;
  int enRegDist = 0;
  int siUnit = 0;
  tarv::StretchStatus stretch;

  // Set before the import dialog runs; the free-all routine leaves it.
  std::string defaultExtension;
  // The last slip surface the import made or SetSlideShape set, with its drawing object.
  std::optional<tarv::CSpSlideFace> slide;
  SlideDrawing slideDrawing;
  // The work buffers of the node-and-link queries, built when a query first needs them.
  std::optional<NodeView> nodeView;
};

ModuleState& Module();

// The free-all routine: the lists, the cases, the slip surface and the work buffers go, nothing is
// selected, and what a document handed to the modules is back at its defaults.
void FreeAll();
// Z_PtarvIn_Init: the free-all routine, then new lists.
void InitModule();

// The selected case; null when none is selected or the selection names no case.
tarv::CCase* SelectedCase();
// The selected case; when the case list is empty, a new case, created and selected. Null without
// a condition list, or when the list holds cases but none is selected.
tarv::CCase* SelectedOrNewCase();
// The selected case's terrain; null without one.
tarv::CSpShape* ActiveTerrain();
// Forgets the node-and-link view: the polygons or the water line changed.
void ShapesChanged();

// The model bottom: the bottom level of the condition list (0 without one).
double ModelBottom();
void SetModelBottom(double bottom);

// The module's slip surface and its drawing object, replacing earlier ones.
void SetSlideSurface(tarv::CSpSlideFace surface);
// A slip surface the CAD import made: added to the condition list's slip surfaces and made active
// in the selected case (a new one when there is none), and kept as the module's slip surface.
void AddImportedSlideSurface(tarv::CSpSlideFace surface);

// Reads a document into the module: true when it was read. A document that cannot be read, of
// another magic or damaged, leaves the whole module as it was. Throws nothing.
bool LoadDocument(Archive& ar);
// The outside modules' document version.
void PtarvSetDocVer(int version);
// Makes case index the selected case and rebuilds the condition list's stratum lines from its
// terrain's polygons, keeping the closed stratum lines that the rebuilt ones do not reproduce.
// False for an index that names no case.
bool SelectCaseWithStrata(int index);
