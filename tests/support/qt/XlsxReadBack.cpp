/*
 * Reads an .xlsx workbook back by running an embedded openpyxl script in a separate python3
 * process and parsing the JSON it prints. The script finds each sheet's XML part through the
 * workbook's relationships and takes the active cell from the first selection before sheetData.
 * For each cell asked for, it records the value, solid fill, number format, the sides with a
 * border and the first side's colour, shrink-to-fit and horizontal alignment. It drops cells with
 * none of these. ReadXlsxBack builds that object, and XlsxCell looks one cell up in it.
 */
#include "tests/support/qt/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include "tests/support/qt/QtTestSupport.h"

namespace {

// openpyxl's read-only mode streams each sheet's rows and stops after the last row a request
// reaches, so a workbook of many thousand cells costs a test only the cells it asks for. That
// mode keeps no sheet view: the active cell is read from the sheet's own XML, where the view
// stands before the cells.
constexpr const char* kDumpScript = R"(
import json, posixpath, sys, zipfile
from xml.etree import ElementTree
import openpyxl
from openpyxl.cell.read_only import EmptyCell

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELATIONSHIP = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"

def sheet_parts(archive):
    targets = {rel.get("Id"): rel.get("Target")
               for rel in ElementTree.parse(archive.open("xl/_rels/workbook.xml.rels")).getroot()}
    workbook = ElementTree.parse(archive.open("xl/workbook.xml")).getroot()
    return {sheet.get("name"): posixpath.normpath(posixpath.join("xl", targets[sheet.get(RELATIONSHIP)])).lstrip("/")
            for sheet in workbook.iter(MAIN + "sheet")}

def active_cell(archive, part):
    # A sheet view without a selection, or none, has A1 active.
    for _, element in ElementTree.iterparse(archive.open(part), events=("start",)):
        if element.tag == MAIN + "selection":
            return element.get("activeCell", "A1")
        if element.tag == MAIN + "sheetData":
            break
    return "A1"

def sides(border):
    found = [(name, side) for name, side in
             (("t", border.top), ("b", border.bottom), ("l", border.left), ("r", border.right))
             if side is not None and side.style]
    return "".join(name for name, _ in found), (found[0][1].color.rgb if found and found[0][1].color else None)

def requested(sheet, references):
    if not references:
        return (cell for row in sheet.iter_rows() for cell in row)
    def cells(reference):
        found = sheet[reference]
        return (cell for row in found for cell in row) if isinstance(found, tuple) else (found,)
    return (cell for reference in references for cell in cells(reference))

path, references = sys.argv[1], sys.argv[2:]
book = openpyxl.load_workbook(path, read_only=True)
with zipfile.ZipFile(path) as archive:
    parts = sheet_parts(archive)
    actives = {name: active_cell(archive, part) for name, part in parts.items()}
out = {"sheetnames": book.sheetnames, "sheets": {}}
for sheet in book.worksheets:
    cells = {}
    for cell in requested(sheet, references):
        if isinstance(cell, EmptyCell):
            continue
        border, colour = sides(cell.border)
        fill = cell.fill.fgColor.rgb if cell.fill is not None and cell.fill.fill_type == "solid" else None
        entry = {"v": cell.value, "fill": fill, "fmt": cell.number_format, "border": border,
                 "borderColor": colour, "shrink": bool(cell.alignment.shrink_to_fit),
                 "h": cell.alignment.horizontal}
        if cell.value is None and fill is None and not border and cell.number_format == "General" \
                and not entry["shrink"] and entry["h"] is None:
            continue
        cells[cell.coordinate] = entry
    out["sheets"][sheet.title] = {"active": actives[sheet.title], "cells": cells}
book.close()
json.dump(out, sys.stdout)
)";

}  // namespace

QJsonObject ReadXlsxBack(const std::filesystem::path& workbook, const QStringList& cells) {
  // "-c" runs the script text, so the workbook path becomes sys.argv[1] and the appended
  // references become sys.argv[2:]. With no references, the script walks every row of every sheet.
  const OutsideProcess reader =
      RunOutsideProcess(QStringLiteral(BRIXO_SYSTEM_PYTHON3),
                        QStringList{QStringLiteral("-c"), QString::fromUtf8(kDumpScript),
                                    QString::fromStdString(workbook.string())} +
                            cells,
                        60000);
  // A reader that did not end is treated the same as one that failed. Either way, only its error
  // text is reported.
  if (!reader.ended || reader.exitCode != 0) {
    // ADD_FAILURE is non-fatal, so the test goes on with the empty object returned below.
    ADD_FAILURE() << "openpyxl could not read " << workbook << ": " << reader.errors.toStdString();
    // With an empty object, every later XlsxCell lookup yields an empty cell.
    return {};
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(reader.output, &error);
  // This is non-fatal as well. On malformed output the document holds no object, so object()
  // returns an empty one.
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return document.object();
}

QJsonObject XlsxCell(const QJsonObject& book, const QString& sheet, const QString& cell) {
  // Each chained QJsonValue index yields Undefined once a key is missing or the value is not an
  // object. For example, an unknown sheet "S9" or a cell the script skipped as blank both end in
  // toObject() returning an empty object.
  return book[QStringLiteral("sheets")][sheet][QStringLiteral("cells")][cell].toObject();
}
