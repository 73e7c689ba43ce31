#pragma once
// Slope-stability documents for the tests of the bridge: the bytes of a document spelled out by
// hand, record by record, in the layout docs/bridge-and-cad-import.md gives (with RecordBytes,
// never with the reader's code, so that the reader is checked against them), and a sample document
// of every record at a given version. tools/MakeTarvFixtures.cpp writes the samples as the
// fixtures in tests/data/tarv/.

#include <cstdint>
#include <vector>

#include "bridge/tarv/TarvDocument.h"

std::vector<std::uint8_t> TarvDocumentBytes(const tarv::TarvDocument& doc);
// The bytes up to the case list: the version, the magic and the four records before it.
std::vector<std::uint8_t> TarvDocumentHead(const tarv::TarvDocument& doc);

// A document of the version with every record filled: a section of a flat terrain with three
// stratum polygons (the middle one blank), the two lines between them, a closed lens in the
// lowest polygon, a closed line touching the upper line, a water level and a slip surface with
// an arc; `cases` cases (three by default: the first not listed by the case selection, the second
// calculated by the repeated circle search). Drainage arcs above version 199, anchor conditions
// above 299, the gravity unit from 390 on.
tarv::TarvDocument SampleTarvDocument(std::int32_t version, int cases = 3);
