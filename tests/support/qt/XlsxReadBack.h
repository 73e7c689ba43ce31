#pragma once
// Reads an .xlsx workbook back with an independent reader, openpyxl, run by the system's own
// python3, and hands the tests what it found as JSON:
// {"sheetnames": [...], "sheets": {name: {"active": "A1", "cells": {"B3": cell, ...}}}}
// where a cell that holds a value or any attribute is
// {"v": value or null, "fill": "FFFFCC00" or null, "fmt": number format, "border": sides of
//  "tblr" that have a line, "borderColor": the colour of its first line or null,
//  "shrink": bool, "h": horizontal alignment or null}.

#include <QJsonObject>
#include <QStringList>
#include <filesystem>

// Reads the given cells ("J4") and ranges ("A1:J15") of every sheet, or, without any, every cell:
// a test of a large workbook names the cells it asserts, and the reader reads no row further.
// Fails the running test (and gives an empty object) when the reader cannot read the file.
QJsonObject ReadXlsxBack(const std::filesystem::path& workbook, const QStringList& cells = {});

// The cell of a sheet, an empty object when the reader found nothing in it.
QJsonObject XlsxCell(const QJsonObject& book, const QString& sheet, const QString& cell);
