#pragma once
// The reference data the core facade owns: the soil table, the standard-bar table and the
// reference conditions (whose values are process-wide). SetUpConfiguration
// (core/format/Configuration.h) fills them from the settings folder at start-up.

#include "core/model/RefCond.h"
#include "core/model/RefGeology.h"
#include "core/model/RefReinf.h"

class CRefData {
 public:
  CRefGeology geology;  // built with its defaults
  CRefReinf reinf;      // built with its defaults
  CRefCond cond;
};
