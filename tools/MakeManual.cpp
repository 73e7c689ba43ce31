// Makes the user manual's PDF from its Markdown source and the screenshots beside it, in the faces
// tools/manual/make-manual-faces wrote into FACES.
//   usage: brixo_make_manual SOURCE.md VERSION FACES OUTPUT.pdf
// Refuses, writing nothing and naming the reason, when the faces are not the Japanese ones, when an
// image the source names is missing or would not be shown, and when the page layout or the
// contents' page numbers have not settled. Qt lays the text out with the fonts of a platform, so it
// runs on the offscreen platform unless told otherwise.

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

#include "tools/manual/ManualDocument.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SOURCE.md VERSION FACES OUTPUT.pdf\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  QString error;
  if (!LoadManualFaces(QString::fromLocal8Bit(argv[3]), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.toLocal8Bit().constData());
    return 1;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const std::optional<Manual> manual = ReadManual(source, QString::fromUtf8(argv[2]));
  if (!manual) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const QStringList missing = MissingImages(*manual);
  for (const QString& image : missing) {
    std::fprintf(stderr, "%s: %s names the missing image %s\n", argv[0], argv[1],
                 image.toLocal8Bit().constData());
  }
  if (!missing.isEmpty()) return 1;
  if (!LayOutManualPages(*manual->document, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.toLocal8Bit().constData());
    return 1;
  }
  if (!WriteManualPdf(*manual->document, QString::fromLocal8Bit(argv[4]), &error)) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[4],
                 error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
