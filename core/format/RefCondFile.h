#pragma once
// The reference-condition file (*.cond), 108 bytes in the archive form: the header text
// "BRIXO_REF_COND_DOC" as a framework string in its Unicode form, the int32 file version 1 and
// the eight values of CRefCond as doubles in their stored order.
//
// The reader takes a file only when it is exactly that, with values the standard-values dialog
// takes (CRefCond::Refusal); otherwise the reason says, in the user's words, whether the file
// could not be read, is not such a file, or which value the dialog would refuse. The writer
// writes beside the file and replaces it only when complete.
//
// CRefCond's members that write and read the file (WriteCond and ReadCond) are defined here, over
// these filters.

#include <filesystem>

#include "core/format/FormatResult.h"
#include "core/model/RefCond.h"

WriteResult WriteCondFile(const CRefCond::Values& values, const std::filesystem::path& path);
ReadResult<CRefCond::Values> ReadCondFile(const std::filesystem::path& path);
