#pragma once
// The core's start-up over the files of the settings folder.

#include <optional>
#include <string>

#include "core/model/RefData.h"

// The configuration part of the core's start-up, in this order:
//  1. DataPath.sdxf and DefFile.sdxf are read when they exist and written when they do not;
//  2. the soil table, the bar table and the reference conditions are each read from their last
//     file when that exists, else from their default file in the settings folder when that
//     exists (which then becomes the last file), else reset to their defaults and written to the
//     default file (which then becomes the last file).
// A file that exists is never overwritten here; one that cannot be read, or holds a value that the
// dialog editing it would refuse, leaves the values as they were. Answers what the user should be
// told: for every file refused, what was not read, its path and why (one paragraph each); nothing
// when every file was taken.
std::optional<std::string> SetUpConfiguration(CRefData& refData);
