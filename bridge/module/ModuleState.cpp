/*
 * Keeps the single module state in a function-local static and gives the exports their shared
 * steps: resetting and creating the lists, finding the selected case and its terrain, and dropping
 * the cached node view. Exports check the condition list before they rely on the case helpers.
 */
#include "bridge/module/ModuleState.h"

#include <utility>

ModuleState& Module() {
  static ModuleState state;
  return state;
}

void FreeAll() {
  ModuleState& m = Module();
  // The default extension survives the reset, since it is set before the dialog and must outlast a
  // free-all.
  std::string extension = std::move(m.defaultExtension);
  m = ModuleState();
  m.defaultExtension = std::move(extension);
}

void InitModule() {
  FreeAll();
  ModuleState& m = Module();
  m.conditions.emplace();
  m.repeats.emplace();
  m.countermeasures.emplace();
  m.shapes.emplace();
}

tarv::CCase* SelectedCase() {
  ModuleState& m = Module();
  // The value -1, or a stale index after cases shrank, gives null.
  if (m.selected < 0 || m.selected >= static_cast<int>(m.cases.size())) return nullptr;
  return &m.cases[static_cast<std::size_t>(m.selected)];
}

tarv::CCase* SelectedOrNewCase() {
  ModuleState& m = Module();
  if (!m.conditions) return nullptr;
  if (m.cases.empty()) {
    // A case and an arc case are added together, keeping the two lists parallel.
    m.cases.emplace_back();
    m.arcCases.emplace_back();
    m.selected = 0;
  }
  return SelectedCase();
}

tarv::CSpShape* ActiveTerrain() {
  ModuleState& m = Module();
  const tarv::CCase* selected = SelectedCase();
  if (selected == nullptr || !m.conditions) return nullptr;
  return selected->GetActiveShape(tarv::kTerrain, *m.conditions);
}

void ShapesChanged() { Module().nodeView.reset(); }

double ModelBottom() {
  const ModuleState& m = Module();
  return m.conditions ? m.conditions->GetBottom() : 0.0;
}

void SetModelBottom(double bottom) {
  ModuleState& m = Module();
  if (m.conditions) m.conditions->SetBottom(bottom);
}

void SetSlideSurface(tarv::CSpSlideFace surface) {
  ModuleState& m = Module();
  // The drawing is built from the surface before the surface is moved into the state.
  m.slideDrawing = BuildSlideDrawing(surface);
  m.slide = std::move(surface);
}

void AddImportedSlideSurface(tarv::CSpSlideFace surface) {
  ModuleState& m = Module();
  // Without a condition list, no case is found or made, and only the module's surface is set.
  if (tarv::CCase* selected = SelectedOrNewCase()) {
    selected->AddActive(tarv::kSlideFace, m.conditions->Add(surface));
  }
  SetSlideSurface(std::move(surface));
}
