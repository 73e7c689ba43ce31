#include "tools/manual/ManualDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kBodyFamily = QStringLiteral("Noto Sans CJK JP");
const QString kCodeFamily = QStringLiteral("Noto Sans Mono CJK JP");
constexpr qreal kBodyPoints = 10.0;
constexpr qreal kFooterPoints = 9.0;
// The document is laid out in pixels of 96 dpi and printed scaled to the PDF's resolution.
constexpr qreal kDocumentDpi = 96.0;
constexpr int kPdfDpi = 1200;
// A4 with 20 mm margins; the page number stands at the foot of the last 10 mm above the bottom
// margin.
constexpr qreal kMarginMm = 20.0;
constexpr qreal kFooterMm = 10.0;
// The screenshots are taken at a scale factor of 2: half their pixels are their size on the page,
// which prints them at about 190 dpi.
constexpr qreal kShotScale = 2.0;

QPageLayout PageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

qreal MmToPixels(qreal mm) { return mm / 25.4 * kDocumentDpi; }

// The text body of a page in the document's pixels: the page inside its margins, less the footer.
QSizeF BodySize() {
  const QRectF paint = PageLayout().paintRect(QPageLayout::Millimeter);
  return {MmToPixels(paint.width()), MmToPixels(paint.height() - kFooterMm)};
}

// Each page of the laid-out document scaled to the writer's resolution, with its number centred
// in the footer; false when the writer cannot be painted on.
bool PrintPages(const QTextDocument& manual, QPdfWriter& writer) {
  QPainter painter(&writer);
  if (!painter.isActive()) return false;
  const qreal scale = writer.resolution() / kDocumentDpi;
  const QSizeF body = manual.pageSize();
  QFont footer(kBodyFamily);
  footer.setPointSizeF(kFooterPoints);
  const QRectF footerRect(0, body.height() * scale, body.width() * scale,
                          MmToPixels(kFooterMm) * scale);
  for (int page = 0; page < manual.pageCount(); ++page) {
    if (page > 0) writer.newPage();
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, -page * body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip ends a pixel short of the page's foot: what starts the next page (a screenshot's
    // top row) would otherwise show as a line there.
    context.clip = QRectF(0, page * body.height(), body.width(), body.height() - 1);
    painter.setClipRect(context.clip);
    manual.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(footer);
    painter.drawText(footerRect, Qt::AlignHCenter | Qt::AlignBottom, QString::number(page + 1));
  }
  return true;
}

// Every fragment of the document, block by block, in order.
template <typename Visit>
void ForEachFragment(const QTextDocument& document, Visit visit) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) visit(it.fragment());
  }
}

QString ImagePath(const QTextDocument& document, const QString& name) {
  return document.baseUrl().resolved(QUrl(name)).toLocalFile();
}

// A cursor holding the characters from position on.
QTextCursor Selection(QTextDocument& document, int position, int length) {
  QTextCursor cursor(&document);
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  return cursor;
}

// Screenshots at half their pixels, narrowed to the text width where they are wider.
void FitImages(QTextDocument& document) {
  const qreal widest = BodySize().width();
  struct Found {
    int position;
    int length;
    QTextImageFormat format;
  };
  std::vector<Found> images;
  ForEachFragment(document, [&](const QTextFragment& fragment) {
    if (fragment.charFormat().isImageFormat()) {
      images.push_back(
          {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  });
  for (Found& image : images) {
    const QSize pixels = QImageReader(ImagePath(document, image.format.name())).size();
    if (!pixels.isValid()) continue;
    const qreal scale = std::min(1.0 / kShotScale, widest / pixels.width());
    image.format.setWidth(pixels.width() * scale);
    image.format.setHeight(pixels.height() * scale);
    Selection(document, image.position, image.length).setCharFormat(image.format);
  }
}

// The body face for text, the monospaced one of the same family for code.
void SetFaces(QTextDocument& document) {
  std::vector<std::pair<int, int>> code;
  ForEachFragment(document, [&](const QTextFragment& fragment) {
    if (fragment.charFormat().fontFixedPitch()) {
      code.emplace_back(fragment.position(), fragment.length());
    }
  });
  QTextCharFormat face;
  face.setFontFamilies({kCodeFamily});
  for (const auto& [position, length] : code) {
    Selection(document, position, length).mergeCharFormat(face);
  }
}

bool HoldsImage(const QTextBlock& block) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().isImageFormat()) return true;
  }
  return false;
}

// Paragraph spacing and line height; each chapter starts a page, the first (the title) excepted.
// A screenshot and its caption, one paragraph, stay together and centred.
void SetBlocks(QTextDocument& document) {
  bool first = true;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    const int level = format.headingLevel();
    if (level == 1) {
      if (!first) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      first = false;
    }
    format.setTopMargin(level == 0 ? 0 : (level == 1 ? 0 : 10));
    format.setBottomMargin(level == 0 ? 5 : 6);
    if (HoldsImage(block)) {
      format.setAlignment(Qt::AlignHCenter);
      format.setNonBreakableLines(true);
      format.setTopMargin(4);
      format.setBottomMargin(10);
    } else if (level == 0 && QTextCursor(block).currentTable() == nullptr) {
      format.setLineHeight(145, QTextBlockFormat::ProportionalHeight);
    }
    QTextCursor(block).setBlockFormat(format);
  }
}

// The page on which the middle of the block's first line stands (the layout moves a line that
// does not fit to the top of the next page; the block's own box still starts on the page before).
int PageOf(const QTextDocument& document, const QTextBlock& block) {
  const QRectF box = document.documentLayout()->blockBoundingRect(block);
  const QTextLayout* lines = block.layout();
  const qreal firstLine = lines != nullptr && lines->lineCount() > 0
                              ? box.top() + lines->lineAt(0).y() + lines->lineAt(0).height() / 2
                              : box.top();
  return static_cast<int>(firstLine / document.pageSize().height());
}

// A heading that the layout leaves at the foot of a page, its text on the next, starts that page
// instead. Each break moves what follows, so the layout is checked again until nothing moves.
void KeepHeadingsWithText(QTextDocument& document) {
  constexpr int kMostPasses = 50;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    document.pageCount();  // lays the whole document out: the layout is otherwise lazy
    bool moved = false;
    for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
      QTextBlockFormat format = block.blockFormat();
      if (format.headingLevel() < 2 || !block.next().isValid()) continue;
      if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
      if (PageOf(document, block) == PageOf(document, block.next())) continue;
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(format);
      moved = true;
    }
    if (!moved) return;
  }
}

// Thin ruled tables over the text width, with a shaded header row.
void SetTables(QTextDocument& document) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
  }
  for (QTextTable* table : tables) {
    QTextTableFormat format = table->format();
    format.setBorder(0.5);
    format.setBorderBrush(QBrush(QColor(0x80, 0x80, 0x80)));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBottomMargin(8);
    format.setHeaderRowCount(1);  // a table that runs onto the next page repeats its header there
    table->setFormat(format);
    for (int column = 0; column < table->columns(); ++column) {
      QTextTableCell cell = table->cellAt(0, column);
      QTextTableCellFormat shaded = cell.format().toTableCellFormat();
      shaded.setBackground(QColor(0xE8, 0xE8, 0xE8));
      cell.setFormat(shaded);
    }
  }
}

}  // namespace

std::optional<Manual> ReadManual(const QString& sourcePath, const QString& version) {
  QFile source(sourcePath);
  if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
  QString markdown = QString::fromUtf8(source.readAll());
  markdown.replace(QStringLiteral("@VERSION@"), version);

  Manual manual{std::make_unique<QTextDocument>(), {}};
  static const QRegularExpression kImage(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
  for (auto it = kImage.globalMatch(markdown); it.hasNext();) {
    manual.images.append(it.next().captured(1));
  }

  QTextDocument& document = *manual.document;
  QFont body(kBodyFamily);
  body.setPointSizeF(kBodyPoints);
  document.setDefaultFont(body);
  document.setUseDesignMetrics(true);
  document.setDocumentMargin(0);
  document.setPageSize(BodySize());
  // Markdown image paths resolve against the base URL, the source's own folder.
  document.setBaseUrl(
      QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteDir().absolutePath() + QLatin1Char('/')));
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  SetBlocks(document);
  SetTables(document);
  SetFaces(document);
  FitImages(document);
  KeepHeadingsWithText(document);
  return manual;
}

QStringList MissingImages(const Manual& manual) {
  QStringList shown;
  ForEachFragment(*manual.document, [&](const QTextFragment& fragment) {
    if (fragment.charFormat().isImageFormat()) {
      shown.append(fragment.charFormat().toImageFormat().name());
    }
  });
  // Each reference takes one image the document shows: a reference that finds none left was
  // not shown, also when another reference to the same file was.
  QStringList missing;
  for (const QString& image : manual.images) {
    if (!shown.removeOne(image) || !QImageReader(ImagePath(*manual.document, image)).canRead()) {
      missing.append(image);
    }
  }
  return missing;
}

QStringList ManualChapters(const QTextDocument& manual) {
  QStringList chapters;
  for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1) chapters.append(block.text());
  }
  return chapters;
}

bool WriteManualPdf(const QTextDocument& manual, const QString& pdfPath, QString* error) {
  QSaveFile file(pdfPath);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setPageLayout(PageLayout());
    writer.setResolution(kPdfDpi);
    writer.setTitle(ManualChapters(manual).value(0));
    writer.setCreator(QStringLiteral("Brixo"));
    if (!PrintPages(manual, writer)) {
      *error = QStringLiteral("the PDF writer cannot be painted on");
      return false;  // the temporary file is removed, the target left as it was
    }
  }
  if (!file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}
