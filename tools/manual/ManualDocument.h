#pragma once
// The user manual as Qt's text document: its Markdown source read with the screenshots beside it,
// laid out in the manual's look (Noto Sans CJK JP, each chapter on a new page, screenshots fitted
// to the page and kept with their captions, the contents with page numbers), and written as an
// A4 PDF through QPdfWriter, with bookmarks and links added by qpdf. The build writes the
// program's SystemData/manual.pdf with it (tools/MakeManual.cpp); the tests read the same source
// with it.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

// Registers the faces the manual is printed in, which tools/manual/make-manual-faces writes into
// the folder; false with the reason, registering none, when one cannot be read or is not the
// Japanese member of Noto CJK it is made from, told by the PostScript name the face keeps (the
// collection's other members draw many kanji in the shapes of other languages). Without them Qt
// would lay the manual out in another face.
bool LoadManualFaces(const QString& folder, QString* error);

struct Manual {
  std::unique_ptr<QTextDocument> document;
  // The images the source names (![caption](path)), in order, as written, and their captions.
  QStringList images;
  QStringList captions;
};

// The manual's source with "@VERSION@" replaced by the version and the paragraph "@CONTENTS@" by
// the contents (each chapter and section, its page number filled in by LayOutManualPages);
// images resolve against the source's folder. None when the source cannot be read.
std::optional<Manual> ReadManual(const QString& sourcePath, const QString& version);

// How often the layout may go over the manual: the passes of one layout, each of which moves one
// page break, and the layouts until the contents' page numbers are those of their headings.
struct LayoutPasses {
  int breaks = 200;
  int contents = 5;
};

// Lays the manual out in pages: a heading stays with its text, a screenshot with its caption, a
// table that fits on a page splits none of its rows, and a page before a new chapter holds at
// least five lines; then the contents get the pages. False with the reason when the page breaks
// or the contents' page numbers have not settled within the passes: a page would break a rule,
// or the contents would name a wrong page.
bool LayOutManualPages(QTextDocument& manual, QString* error, LayoutPasses passes = {});

// The images the source names that are no readable image file, or that the document does not
// show: Qt's Markdown reader leaves out an image without a caption.
QStringList MissingImages(const Manual& manual);

// A chapter (level 1) or section (level 2) heading that starts with its number: where the
// contents, the bookmarks and the references in the text lead.
struct ManualHeading {
  QString title;
  QString number;
  int level = 1;
  // 0 for the first page; the top of its line in the document's pixels from the page's top (as
  // LayOutManualPages left them).
  int page = 0;
  double top = 0;
};
std::vector<ManualHeading> ManualHeadings(const QTextDocument& manual);

// The texts of the chapter headings (level 1), in order.
QStringList ManualChapters(const QTextDocument& manual);

// Writes the manual as a PDF to a temporary file beside the target and renames it over the
// target; false with the reason when it could not.
bool WriteManualPdf(const QTextDocument& manual, const QString& pdfPath, QString* error);
