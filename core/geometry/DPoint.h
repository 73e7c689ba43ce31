#pragma once
// The point of the cross-section and the free geometry functions on points live in plane/, below
// the core and the bridge, which both use them; the core's code names them through this header,
// which also brings the core's shared helpers as it always did.

#include "core/base/Utility.h"
#include "plane/DPoint.h"
