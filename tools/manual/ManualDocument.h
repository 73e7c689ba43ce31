#pragma once
// The user manual as Qt's text document: its Markdown source read with the screenshots beside it,
// laid out in the manual's look (Noto Sans CJK JP, each chapter on a new page, screenshots fitted
// to the page), and written as an A4 PDF through QPdfWriter. The build writes the program's
// SystemData/manual.pdf with it (tools/MakeManual.cpp); the tests read the same source with it.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QTextDocument;

struct Manual {
  std::unique_ptr<QTextDocument> document;
  // The images the source names (![caption](path)), in order, as written.
  QStringList images;
};

// The manual's source with "@VERSION@" replaced by the version; images resolve against the
// source's folder. None when the source cannot be read.
std::optional<Manual> ReadManual(const QString& sourcePath, const QString& version);

// The images the source names that are no readable image file, or that the document does not
// show: Qt's Markdown reader leaves out an image without a caption.
QStringList MissingImages(const Manual& manual);

// The texts of the chapter headings (level 1), in order.
QStringList ManualChapters(const QTextDocument& manual);

// Writes the manual as a PDF to a temporary file beside the target and renames it over the
// target; false with the reason when it could not.
bool WriteManualPdf(const QTextDocument& manual, const QString& pdfPath, QString* error);
