#include "tools/manual/ManualDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <QTransform>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/manual/PdfNavigation.h"

namespace {

// Noto Sans CJK JP and its monospaced face, with a character map that names each glyph by the
// character Japanese text writes (tools/manual/make-manual-faces).
const QString kBodyFamily = QStringLiteral("Brixo Manual Sans");
const QString kCodeFamily = QStringLiteral("Brixo Manual Mono");
struct Face {
  const char* file;
  const char* postScriptName;  // of the Japanese member of the collection it is made from
};
constexpr Face kFaces[] = {{"BrixoManualSans-Regular.otf", "NotoSansCJKjp-Regular"},
                           {"BrixoManualSans-Bold.otf", "NotoSansCJKjp-Bold"},
                           {"BrixoManualMono-Regular.otf", "NotoSansMonoCJKjp-Regular"},
                           {"BrixoManualMono-Bold.otf", "NotoSansMonoCJKjp-Bold"}};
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
// The program's screen text is 9 pt; a screenshot printed smaller than its natural size prints
// it smaller, and it should stay readable on paper.
constexpr qreal kScreenPoints = 9.0;
constexpr qreal kLeastScreenPoints = 6.5;
// What a screenshot laid across the page leaves of the page's height: room for its caption and
// the heading above it, which stay on its page.
constexpr qreal kRoomBesideATurnedShot = 120;

// The whole sheet: the document is laid out on whole pages, its text body inside the margins of
// its root frame (as QTextDocument::print lays a document out), so that nothing of the page before
// reaches into a page's margin.
QPageLayout PaperLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

qreal MmToPixels(qreal mm) { return mm / 25.4 * kDocumentDpi; }

QSizeF PaperSize() {
  const QSizeF mm = PaperLayout().fullRect(QPageLayout::Millimeter).size();
  return {MmToPixels(mm.width()), MmToPixels(mm.height())};
}

// The margins of the text body in the document's pixels, the footer below it in the bottom one.
QMarginsF BodyMargins() {
  const qreal margin = MmToPixels(kMarginMm);
  return {margin, margin, margin, margin + MmToPixels(kFooterMm)};
}

// The text body of a page in the document's pixels.
QSizeF BodySize() {
  const QMarginsF margins = BodyMargins();
  return PaperSize().shrunkBy(margins);
}

// The text body inside the margins of each sheet (the root frame's margins, which the layout keeps
// on every page).
void SetSheetMargins(QTextDocument& document) {
  QTextFrameFormat sheet = document.rootFrame()->frameFormat();
  const QMarginsF margins = BodyMargins();
  sheet.setLeftMargin(margins.left());
  sheet.setTopMargin(margins.top());
  sheet.setRightMargin(margins.right());
  sheet.setBottomMargin(margins.bottom());
  document.rootFrame()->setFrameFormat(sheet);
}

// Each page of the laid-out document scaled to the writer's resolution, with its number centred
// in the footer; false when the writer cannot be painted on.
bool PrintPages(const QTextDocument& manual, QPdfWriter& writer) {
  QPainter painter(&writer);
  if (!painter.isActive()) return false;
  const qreal scale = writer.resolution() / kDocumentDpi;
  const qreal paperHeight = manual.pageSize().height();
  const QMarginsF margins = BodyMargins();
  const QSizeF body = BodySize();
  QFont footer(kBodyFamily);
  footer.setPointSizeF(kFooterPoints);
  const QRectF footerRect(margins.left() * scale, (paperHeight - margins.bottom()) * scale,
                          body.width() * scale, MmToPixels(kFooterMm) * scale);
  for (int page = 0; page < manual.pageCount(); ++page) {
    if (page > 0) writer.newPage();
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, -page * paperHeight);
    // The clip ends a pixel short of the body's foot: what starts the next page (a screenshot's
    // top row) would otherwise show as a line there. The layout also draws the line just above
    // the clip, hidden by it but in the text layer all the same; on whole pages that line lies
    // above the sheet, where no reader's search or copy finds it.
    const QRectF bodyRect(margins.left(), page * paperHeight + margins.top(), body.width(),
                          body.height() - 1);
    painter.setClipRect(bodyRect);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = bodyRect;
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

// The scale that fits a screenshot of these pixels into the room, at most its natural size.
qreal FittingScale(const QSizeF& pixels, const QSizeF& room) {
  return std::min(
      {1.0 / kShotScale, room.width() / pixels.width(), room.height() / pixels.height()});
}

// Screenshots at half their pixels, narrowed to the text width where they are wider. One so wide
// that its screen text would print smaller than kLeastScreenPoints is laid across the page (turned
// a quarter to the left, its caption under it), where it prints larger.
void FitImages(QTextDocument& document) {
  const QSizeF upright(BodySize().width(), BodySize().height());
  const QSizeF across(BodySize().height() - kRoomBesideATurnedShot, BodySize().width());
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
    const QString path = ImagePath(document, image.format.name());
    QSizeF pixels = QImageReader(path).size();
    if (pixels.isEmpty()) continue;
    qreal scale = FittingScale(pixels, upright);
    if (scale * kShotScale * kScreenPoints < kLeastScreenPoints &&
        FittingScale(pixels, across) > scale) {
      // The document shows the turned image in place of the file of that name (it looks its
      // resources up by the name resolved against its base URL).
      document.addResource(QTextDocument::ImageResource,
                           document.baseUrl().resolved(QUrl(image.format.name())),
                           QImageReader(path).read().transformed(QTransform().rotate(-90)));
      scale = FittingScale(pixels, across);
      pixels.transpose();
    }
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

// The line under a screenshot: Qt's Markdown reader makes the image and the caption written
// after it two paragraphs.
bool IsCaption(const QTextBlock& block) {
  return block.previous().isValid() && HoldsImage(block.previous()) &&
         block.blockFormat().headingLevel() == 0;
}

bool BreaksBefore(const QTextBlock& block) {
  return (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
}

void BreakBefore(const QTextBlock& block) {
  QTextBlockFormat format = block.blockFormat();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextCursor(block).setBlockFormat(format);
}

// Paragraph spacing and line height; each chapter starts a page, the first (the title) excepted.
// A screenshot and the caption under it stay together and centred.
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
      format.setBottomMargin(2);
    } else if (IsCaption(block)) {
      format.setAlignment(Qt::AlignHCenter);
      format.setBottomMargin(10);
    } else if (level == 0 && QTextCursor(block).currentTable() == nullptr) {
      format.setLineHeight(145, QTextBlockFormat::ProportionalHeight);
    }
    QTextCursor(block).setBlockFormat(format);
  }
}

qreal PageHeight(const QTextDocument& document) { return document.pageSize().height(); }

// The top of the block's line in the document.
qreal LineTop(const QTextDocument& document, const QTextBlock& block, int line) {
  const QRectF box = document.documentLayout()->blockBoundingRect(block);
  const QTextLayout* lines = block.layout();
  return lines != nullptr && line < lines->lineCount() ? box.top() + lines->lineAt(line).y()
                                                       : box.top();
}

// The page on which the middle of the block's line stands (the layout moves a line that does not
// fit to the top of the next page; the block's own box still starts on the page before).
int PageOfLine(const QTextDocument& document, const QTextBlock& block, int line) {
  const QTextLayout* lines = block.layout();
  const qreal height =
      lines != nullptr && line < lines->lineCount() ? lines->lineAt(line).height() : 0;
  return static_cast<int>((LineTop(document, block, line) + height / 2) / PageHeight(document));
}

int PageOf(const QTextDocument& document, const QTextBlock& block) {
  return PageOfLine(document, block, 0);
}

int LastPageOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextLayout* lines = block.layout();
  return PageOfLine(document, block, lines != nullptr ? std::max(lines->lineCount() - 1, 0) : 0);
}

// How far down each page its text reaches, from the top of its body.
std::vector<qreal> TextDepths(const QTextDocument& document) {
  std::vector<qreal> depths(document.pageCount(), 0);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    for (int line = 0; lines != nullptr && line < lines->lineCount(); ++line) {
      const int page = PageOfLine(document, block, line);
      if (page < 0 || page >= static_cast<int>(depths.size())) continue;
      const qreal bottom = LineTop(document, block, line) + lines->lineAt(line).height();
      depths[page] =
          std::max(depths[page], bottom - page * PageHeight(document) - BodyMargins().top());
    }
  }
  return depths;
}

// What the page layout can move to a new page: a paragraph of the text or a whole table.
struct Unit {
  QTextBlock first;
  QTextTable* table = nullptr;
};

std::vector<Unit> Units(const QTextDocument& document) {
  std::vector<Unit> units;
  for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
      units.push_back({table->firstCursorPosition().block(), table});
    } else if (it.currentBlock().isValid()) {
      units.push_back({it.currentBlock(), nullptr});
    }
  }
  return units;
}

bool BreaksBefore(const Unit& unit) {
  return unit.table != nullptr
             ? (unit.table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0
             : BreaksBefore(unit.first);
}

void SetBreakBefore(const Unit& unit, bool breaks) {
  const auto policy = breaks ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto;
  if (unit.table == nullptr) {
    QTextBlockFormat format = unit.first.blockFormat();
    format.setPageBreakPolicy(policy);
    QTextCursor(unit.first).setBlockFormat(format);
    return;
  }
  QTextTableFormat format = unit.table->format();
  format.setPageBreakPolicy(policy);
  unit.table->setFormat(format);
}

void BreakBefore(const Unit& unit) { SetBreakBefore(unit, true); }

// A change of the page breaks that mends the first place where a rule of the layout fails, at
// that place's position in the document.
struct PageFix {
  int position;
  std::function<void()> apply;
};

// A heading that the layout leaves at the foot of a page, its text on the next, starts that page
// instead; so does a screenshot whose caption the layout puts on the next page. (A chapter's
// heading starts a page of its own unless it follows a short end of the chapter before.)
std::optional<PageFix> KeepWithNext(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const bool keeps = block.blockFormat().headingLevel() >= 1 || HoldsImage(block);
    if (!keeps || !block.next().isValid()) continue;
    if (LastPageOf(document, block) == PageOf(document, block.next())) continue;
    if (!BreaksBefore(block)) return PageFix{block.position(), [block] { BreakBefore(block); }};
    // The block starts its page already, and what follows it still starts the next: a break
    // made before the block moved there, which the two now share.
    const QTextBlock next = block.next();
    if (BreaksBefore(next)) {
      return PageFix{next.position(), [next] { SetBreakBefore(Unit{next}, false); }};
    }
  }
  return std::nullopt;
}

// The blocks of the table's cell.
std::vector<QTextBlock> CellBlocks(const QTextTableCell& cell) {
  std::vector<QTextBlock> blocks;
  for (QTextBlock block = cell.firstCursorPosition().block();
       block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
    blocks.push_back(block);
  }
  return blocks;
}

// A table no taller than this part of a page stays on one page.
constexpr int kShortTableParts = 2;

// Whether the table splits one of its rows (the header excepted) across two pages.
bool SplitsARow(const QTextDocument& document, const QTextTable& table) {
  for (int row = 1; row < table.rows(); ++row) {
    int first = std::numeric_limits<int>::max();
    int last = -1;
    for (int column = 0; column < table.columns(); ++column) {
      const std::vector<QTextBlock> blocks = CellBlocks(table.cellAt(row, column));
      if (blocks.empty()) continue;
      first = std::min(first, PageOf(document, blocks.front()));
      last = std::max(last, LastPageOf(document, blocks.back()));
    }
    if (last > first) return true;
  }
  return false;
}

// A paragraph of up to four lines before a table, which says what the table shows.
bool IsLeadIn(const Unit& unit) {
  constexpr int kMostLines = 4;
  const QTextLayout* lines = unit.first.layout();
  return unit.table == nullptr && unit.first.blockFormat().headingLevel() == 0 &&
         !BreaksBefore(unit) && !HoldsImage(unit.first) && !IsCaption(unit.first) &&
         lines != nullptr && lines->lineCount() <= kMostLines;
}

// The unit a page should start with to hold the table k whole: its lead-in and the headings above
// it, where they do not start a page already.
size_t StartWithLeadIn(const std::vector<Unit>& units, size_t k) {
  size_t start = k;
  if (start > 0 && IsLeadIn(units[start - 1])) --start;
  while (start > 0 && !BreaksBefore(units[start]) && units[start - 1].table == nullptr &&
         units[start - 1].first.blockFormat().headingLevel() >= 2) {
    --start;
  }
  return start;
}

// A table that the layout would split inside a row, or a short one that it would break at all,
// starts the next page, with the paragraph that leads into it and the heading above, when it fits
// on one. (Qt's layout breaks a table between the lines of a cell, and offers no way to break it
// between two rows only.)
std::optional<PageFix> KeepRowsWhole(const QTextDocument& document) {
  const std::vector<Unit> units = Units(document);
  for (size_t k = 0; k < units.size(); ++k) {
    QTextTable* table = units[k].table;
    if (table == nullptr || BreaksBefore(units[k])) continue;
    const QRectF box = document.documentLayout()->frameBoundingRect(table);
    const qreal height = box.height();
    const bool spansPages = static_cast<int>(box.top() / PageHeight(document)) !=
                            static_cast<int>(box.bottom() / PageHeight(document));
    // A short table is not broken at all: Qt stretches the last row on the page to its foot.
    const bool moves = SplitsARow(document, *table) ||
                       (spansPages && height <= BodySize().height() / kShortTableParts);
    if (height >= BodySize().height() || !moves) continue;
    const Unit start = units[StartWithLeadIn(units, k)];
    if (BreaksBefore(start)) continue;  // its page starts above it already
    return PageFix{start.first.position(), [start] { BreakBefore(start); }};
  }
  return std::nullopt;
}

// A table whose paragraph leading into it ends the page before starts that page with it.
std::optional<PageFix> KeepLeadInsWithTables(const QTextDocument& document) {
  const std::vector<Unit> units = Units(document);
  for (size_t k = 1; k < units.size(); ++k) {
    if (units[k].table == nullptr || !IsLeadIn(units[k - 1])) continue;
    if (LastPageOf(document, units[k - 1].first) == PageOf(document, units[k].first)) continue;
    const Unit start = units[StartWithLeadIn(units, k)];
    if (BreaksBefore(start)) continue;  // its page starts above it already
    return PageFix{start.first.position(), [start, table = units[k]] {
                     SetBreakBefore(table, false);
                     SetBreakBefore(start, true);
                   }};
  }
  return std::nullopt;
}

// A chapter's last page holds at least this part of a page of text or a screenshot; a chapter
// whose last lines would stand nearly alone on a page goes on below them instead of on a new page.
constexpr qreal kShortestTail = 0.4;
// The room a chapter that goes on below the chapter before keeps above its heading.
constexpr qreal kChapterGap = 24;

bool ShowsImage(const QTextDocument& document, int page) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (HoldsImage(block) && PageOf(document, block) == page) return true;
  }
  return false;
}

// The height of the unit's first block, or of its whole table.
qreal FirstHeight(const QTextDocument& document, const Unit& unit) {
  return unit.table != nullptr ? document.documentLayout()->frameBoundingRect(unit.table).height()
                               : document.documentLayout()->blockBoundingRect(unit.first).height();
}

// Lets a chapter start below the short last page of the chapter before, where its heading and its
// first paragraph fit there.
std::optional<PageFix> JoinShortTails(const QTextDocument& document) {
  const std::vector<Unit> units = Units(document);
  const std::vector<qreal> depths = TextDepths(document);
  const qreal bodyHeight = BodySize().height();
  for (size_t k = 1; k + 1 < units.size(); ++k) {
    const QTextBlock heading = units[k].first;
    if (units[k].table != nullptr || heading.blockFormat().headingLevel() != 1 ||
        !BreaksBefore(heading)) {
      continue;
    }
    const int page = PageOf(document, heading) - 1;
    if (page < 0 || depths[page] <= 0 || depths[page] >= kShortestTail * bodyHeight ||
        ShowsImage(document, page)) {
      continue;
    }
    const qreal needed = depths[page] + kChapterGap + FirstHeight(document, units[k]) +
                         FirstHeight(document, units[k + 1]);
    if (needed >= bodyHeight) continue;
    return PageFix{heading.position(), [heading] {
                     QTextBlockFormat format = heading.blockFormat();
                     format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                     format.setTopMargin(kChapterGap);
                     QTextCursor(heading).setBlockFormat(format);
                   }};
  }
  return std::nullopt;
}

// Moves page breaks until every rule holds, from the top down: each change moves what follows
// it, so the layout is checked again after each, and the first place where a rule fails is mended
// first, so that no mend below it is made on a layout that is about to change. False when a rule
// still moved one in the last of the passes.
bool Paginate(QTextDocument& document, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    document.pageCount();  // lays the whole document out: the layout is otherwise lazy
    std::optional<PageFix> first;
    for (const auto rule : {KeepWithNext, KeepRowsWhole, KeepLeadInsWithTables, JoinShortTails}) {
      std::optional<PageFix> fix = rule(document);
      if (fix && (!first || fix->position < first->position)) first = std::move(fix);
    }
    if (!first) return true;
    first->apply();
  }
  return false;
}

// The number a chapter or section heading starts with ("5", "10.3"); empty for any other block.
QString HeadingNumber(const QTextBlock& block) {
  const int level = block.blockFormat().headingLevel();
  if (level < 1 || level > 2) return {};
  static const QRegularExpression kNumber(QStringLiteral(R"(^(\d+(?:\.\d+)?)[ \x{3000}])"));
  return kNumber.match(block.text()).captured(1);
}

// The chapters and sections, in order; placed, with the page and place each starts at (which
// lays the document out).
enum class Placing { kTitles, kPlaced };
std::vector<ManualHeading> Headings(const QTextDocument& document, Placing placing) {
  std::vector<ManualHeading> headings;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString number = HeadingNumber(block);
    if (number.isEmpty()) continue;
    ManualHeading heading{block.text(), number, block.blockFormat().headingLevel()};
    if (placing == Placing::kPlaced) {
      heading.page = PageOf(document, block);
      heading.top = LineTop(document, block, 0) - heading.page * PageHeight(document);
    }
    headings.push_back(heading);
  }
  return headings;
}

// The paragraph of the source that the contents replace.
const QString kContentsMarker = QStringLiteral("@CONTENTS@");
// The user state that marks a block as an entry of the contents.
constexpr int kContentsEntry = 1;

QTextCharFormat LinkTo(const QString& number) {
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QLatin1Char('#') + number);
  return link;
}

// The contents, one line a chapter or section, its page number at the right margin; each line
// leads to its heading. The page numbers are filled in once the pages are laid out.
void InsertContents(QTextDocument& document) {
  QTextBlock marker = document.begin();
  while (marker.isValid() && marker.text().trimmed() != kContentsMarker) marker = marker.next();
  if (!marker.isValid()) return;
  const std::vector<ManualHeading> headings = Headings(document, Placing::kTitles);
  QTextCursor cursor(marker);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  constexpr qreal kSectionIndent = 24;
  for (size_t i = 0; i < headings.size(); ++i) {
    const ManualHeading& heading = headings[i];
    const bool chapter = heading.level == 1;
    QTextBlockFormat format;
    format.setLeftMargin(chapter ? 0 : kSectionIndent);
    format.setTopMargin(chapter ? 5 : 0);
    format.setBottomMargin(1);
    // The page number ends a pixel short of the body's right edge: at the edge itself, the
    // rounding of the frame's width would wrap it onto a line of its own.
    format.setTabPositions(
        {QTextOption::Tab(BodySize().width() - format.leftMargin() - 1, QTextOption::RightTab)});
    QTextCharFormat text = LinkTo(heading.number);
    text.setFontWeight(chapter ? QFont::Bold : QFont::Normal);
    if (i > 0) cursor.insertBlock();
    cursor.setBlockFormat(format);
    cursor.insertText(heading.title + QLatin1Char('\t'), text);
    cursor.block().setUserState(kContentsEntry);
  }
}

// Writes each contents line's page number; false when every number was already right.
bool NumberContents(QTextDocument& document) {
  const std::vector<ManualHeading> headings = Headings(document, Placing::kPlaced);
  auto heading = headings.begin();
  bool changed = false;
  for (QTextBlock block = document.begin(); block.isValid() && heading != headings.end();
       block = block.next()) {
    if (block.userState() != kContentsEntry) continue;
    const QString page = QString::number(heading->page + 1);
    const QTextCharFormat format = block.begin().fragment().charFormat();
    QTextCursor number(block);
    const auto tab = static_cast<int>(block.text().lastIndexOf(QLatin1Char('\t')));
    number.setPosition(block.position() + tab + 1);
    number.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (number.selectedText() != page) {
      number.insertText(page, format);
      changed = true;
    }
    ++heading;
  }
  return changed;
}

// A reference in the text to a chapter ("10 章") or a section ("10.3 節") leads to it.
void LinkReferences(QTextDocument& document) {
  QStringList numbers;
  for (const ManualHeading& heading : Headings(document, Placing::kTitles)) {
    numbers.append(heading.number);
  }
  static const QRegularExpression kReference(QStringLiteral(R"((\d+\.\d+) ?節|(\d+) ?章)"));
  struct Reference {
    int position;
    int length;
    QString number;
  };
  std::vector<Reference> references;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0 || block.userState() == kContentsEntry) continue;
    for (auto it = kReference.globalMatch(block.text()); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      const QString number = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
      if (numbers.contains(number)) {
        references.push_back({block.position() + static_cast<int>(match.capturedStart()),
                              static_cast<int>(match.capturedLength()), number});
      }
    }
  }
  for (const Reference& reference : references) {
    Selection(document, reference.position, reference.length)
        .mergeCharFormat(LinkTo(reference.number));
  }
}

// The places of the chapters and sections in the PDF, in points above the page's foot.
std::vector<PdfPlace> PdfPlaces(const QTextDocument& manual) {
  const qreal pageTop = PaperLayout().fullRect(QPageLayout::Point).height();
  constexpr qreal kPointsPerPixel = 72.0 / kDocumentDpi;
  constexpr qreal kAbove = 6;  // a little air above the heading in the viewer's window
  std::vector<PdfPlace> places;
  for (const ManualHeading& heading : Headings(manual, Placing::kPlaced)) {
    places.push_back({heading.number.toStdString(), heading.title.toStdString(), heading.level,
                      heading.page, pageTop - heading.top * kPointsPerPixel + kAbove});
  }
  return places;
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

// The PostScript name of a face: the record of name id 6 for the Windows platform (UTF-16, big
// endian) in its naming table. Empty when the face cannot be read or names none.
QString PostScriptName(const QRawFont& face) {
  if (!face.isValid()) return {};
  const QByteArray table = face.fontTable("name");
  const auto word = [&table](qsizetype offset) {
    return qFromBigEndian<quint16>(table.constData() + offset);
  };
  constexpr qsizetype kHeaderSize = 6;
  constexpr qsizetype kRecordSize = 12;
  constexpr quint16 kWindowsPlatform = 3;
  constexpr quint16 kPostScriptNameId = 6;
  if (table.size() < kHeaderSize) return {};
  const quint16 count = word(2);
  const qsizetype strings = word(4);
  for (qsizetype record = kHeaderSize;
       record < kHeaderSize + count * kRecordSize && record + kRecordSize <= table.size();
       record += kRecordSize) {
    if (word(record) != kWindowsPlatform || word(record + 6) != kPostScriptNameId) continue;
    const qsizetype length = word(record + 8);
    const qsizetype start = strings + word(record + 10);
    if (start + length > table.size()) return {};
    QString name;
    for (qsizetype at = start; at + 1 < start + length; at += 2) name.append(QChar(word(at)));
    return name;
  }
  return {};
}

QString FacePath(const QString& folder, const Face& face) {
  return QDir(folder).filePath(QString::fromLatin1(face.file));
}

}  // namespace

bool LoadManualFaces(const QString& folder, QString* error) {
  for (const Face& face : kFaces) {
    const QString path = FacePath(folder, face);
    const QString name = PostScriptName(QRawFont(path, kBodyPoints));
    if (name.isEmpty()) {
      *error = QStringLiteral("cannot read the face %1").arg(path);
      return false;
    }
    if (name != QLatin1String(face.postScriptName)) {
      *error = QStringLiteral("the face %1 is %2, not the Japanese face %3")
                   .arg(path, name, QLatin1String(face.postScriptName));
      return false;
    }
  }
  for (const Face& face : kFaces) {
    const QString path = FacePath(folder, face);
    if (QFontDatabase::addApplicationFont(path) == -1) {
      *error = QStringLiteral("cannot register the face %1").arg(path);
      return false;
    }
  }
  return true;
}

std::optional<Manual> ReadManual(const QString& sourcePath, const QString& version) {
  QFile source(sourcePath);
  if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
  QString markdown = QString::fromUtf8(source.readAll());
  markdown.replace(QStringLiteral("@VERSION@"), version);

  Manual manual{std::make_unique<QTextDocument>(), {}, {}};
  static const QRegularExpression kImage(QStringLiteral(R"(!\[([^\]]*)\]\(([^)\s]+)\))"));
  for (auto it = kImage.globalMatch(markdown); it.hasNext();) {
    const QRegularExpressionMatch image = it.next();
    manual.captions.append(image.captured(1));
    manual.images.append(image.captured(2));
  }

  QTextDocument& document = *manual.document;
  QFont body(kBodyFamily);
  body.setPointSizeF(kBodyPoints);
  document.setDefaultFont(body);
  document.setUseDesignMetrics(true);
  document.setDocumentMargin(0);
  document.setPageSize(PaperSize());
  // Markdown image paths resolve against the base URL, the source's own folder.
  document.setBaseUrl(
      QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteDir().absolutePath() + QLatin1Char('/')));
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  SetSheetMargins(document);
  SetBlocks(document);
  SetTables(document);
  SetFaces(document);
  FitImages(document);
  InsertContents(document);
  LinkReferences(document);
  return manual;
}

bool LayOutManualPages(QTextDocument& manual, QString* error, LayoutPasses passes) {
  // The page numbers take no more room than the gap the contents leave for them, so the pages
  // they give are those they find; the loop makes sure.
  for (int pass = 0; pass < passes.contents; ++pass) {
    if (!Paginate(manual, passes.breaks)) {
      *error = QStringLiteral(
                   "the page layout has not settled: a page break still moved in pass %1, the last")
                   .arg(passes.breaks);
      return false;
    }
    if (!NumberContents(manual)) return true;
  }
  *error = QStringLiteral(
               "the contents' page numbers have not settled: they still changed in layout %1, the "
               "last")
               .arg(passes.contents);
  return false;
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

std::vector<ManualHeading> ManualHeadings(const QTextDocument& manual) {
  return Headings(manual, Placing::kPlaced);
}

QStringList ManualChapters(const QTextDocument& manual) {
  QStringList chapters;
  for (QTextBlock block = manual.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1) chapters.append(block.text());
  }
  return chapters;
}

bool WriteManualPdf(const QTextDocument& manual, const QString& pdfPath, QString* error) {
  QByteArray printed;
  {
    QBuffer buffer(&printed);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(PaperLayout());
    writer.setResolution(kPdfDpi);
    writer.setTitle(ManualChapters(manual).value(0));
    writer.setCreator(QStringLiteral("Brixo"));
    if (!PrintPages(manual, writer)) {
      *error = QStringLiteral("the PDF writer cannot be painted on");
      return false;
    }
  }
  std::string reason;
  const std::optional<std::string> navigable =
      AddNavigation(printed.toStdString(), PdfPlaces(manual), &reason);
  if (!navigable) {
    *error = QString::fromStdString(reason);
    return false;
  }
  QSaveFile file(pdfPath);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(navigable->data(), static_cast<qint64>(navigable->size())) !=
          static_cast<qint64>(navigable->size())) {
    *error = file.errorString();
    return false;  // the temporary file is removed, the target left as it was
  }
  if (!file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}
