#include "app/panes/PaneInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "app/panes/PanePictures.h"
#include "core/model/PrmJobsite.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/StageDialog.h"

namespace {

// The coordinates stay at the right end, this far from the edge.
constexpr int kRightGap = 2;
// A name label never asks for less than this many full-width characters while its text is longer.
constexpr int kNameFloorChars = 12;

}  // namespace

// A one-line label for a name of any length: it shows as much of its text as its width takes,
// ending in "…", with the whole text as its tooltip. It asks for its text's width but takes less
// down to a floor of a few characters, so a long name never widens the window, and where two
// such labels share too little room, a short one keeps its floor beside a long one.
class CPaneInfoDlg::NameLabel : public QLabel {
 public:
  QSize minimumSizeHint() const override {
    const QSize whole = QLabel::minimumSizeHint();
    const int floor = fontMetrics().horizontalAdvance(QString(kNameFloorChars, u'名'));
    return {std::min(whole.width(), floor), whole.height()};
  }
  void SetName(const QString& text) {
    setText(text);
    setToolTip(text);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
  }
};

CPaneInfoDlg::CPaneInfoDlg(QWidget* parent)
    : QWidget(parent), siteName_(new NameLabel), caseName_(new NameLabel), coords_(new QLabel) {
  SetId(this, 312);
  SetId(siteName_, 1029);
  SetId(caseName_, 1032);
  SetId(coords_, 1034);
  // The help button serves nothing yet, so it is shown disabled.
  auto* help = new CExpButton(QString(), this);
  SetId(help, 1042);
  help->m_nStyle = 7;
  SetPaneButtonPictures(*help, QStringLiteral("？"));
  help->setEnabled(false);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, kRightGap, 2);
  layout->setSpacing(16);
  layout->addWidget(help);
  layout->addWidget(siteName_);
  layout->addWidget(caseName_);
  layout->addStretch();
  layout->addWidget(coords_);
}

void CPaneInfoDlg::ShowCaseNames(const CPrmJobsite& site) {
  siteName_->SetName(QStringLiteral("現場名 ： ") + QString::fromStdString(site.names[0]));
  caseName_->SetName(QStringLiteral("ケース名 ： ") + QString::fromStdString(site.names[1]));
}

void CPaneInfoDlg::SetCoordText(const QString& text) { coords_->setText(text); }

QString CPaneInfoDlg::CoordText() const { return coords_->text(); }
