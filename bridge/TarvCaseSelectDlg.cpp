/*
 * Builds a case-selection dialog whose rows run from the document's second case on. Three
 * read-only fields show the condition list's site name, line name and remarks. OnOK maps the
 * selected row back to its case index and accepts, or warns and stays open when no row is
 * selected.
 */
#include "bridge/TarvCaseSelectDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "bridge/module/BridgeText.h"
#include "platform/UiRegistry.h"

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;

// The id is kept as the widget's object name, so a control can be found by its number.
void SetId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QLineEdit* ReadOnlyField(const std::string& text, int id) {
  auto* field = new QLineEdit(Text(text));
  SetId(field, id);
  field->setReadOnly(true);
  return field;
}

}  // namespace

CTarvCaseSelectDlg::CTarvCaseSelectDlg(const tarv::CConditionList& conditions,
                                       const std::vector<tarv::CCase>& cases, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("CTarvCaseSelectDlg"));
  setWindowTitle(QStringLiteral("Tarv ファイルの読込み"));

  auto* fields = new QGridLayout;
  const std::string* texts[] = {&conditions.GetSiteName(), &conditions.GetLineName(),
                                &conditions.GetRemarks()};
  const char* labels[] = {"現場名", "測線名", "備  考"};
  for (int row = 0; row < 3; ++row) {
    fields->addWidget(new QLabel(QString::fromUtf8(labels[row])), row, 0);
    // Ids 1004, 1005 and 1006 go to the site name, the line name and the remarks, in that order.
    fields->addWidget(ReadOnlyField(*texts[row], 1004 + row), row, 1);
  }

  list_ = new QTreeWidget;
  SetId(list_, 1003);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHeaderLabels({QStringLiteral("ケース名"), QStringLiteral("計算タイプ")});
  list_->header()->setStretchLastSection(false);
  list_->setColumnWidth(0, 200);
  list_->setColumnWidth(1, 100);
  // Starting at 1 leaves case 0 out, so list row r holds case r + 1.
  for (std::size_t i = 1; i < cases.size(); ++i) {
    const tarv::CCase& c = cases[i];
    new QTreeWidgetItem(
        list_, {Text(c.GetName()), c.IsRepeatCaseSetting() ? QStringLiteral("繰返し円弧")
                                                           : QStringLiteral("指定すべり面")});
  }
  list_->setMinimumWidth(320);

  okButton_ = new QPushButton(QStringLiteral("OK"));
  SetId(okButton_, kOkId);
  // OK is the default button, so Enter presses it; ｷｬﾝｾﾙ is kept from becoming the default when it
  // has the focus.
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
  SetId(cancelButton_, kCancelId);
  cancelButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, &CTarvCaseSelectDlg::OnOK);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(new QLabel(QString::fromUtf8(kPrompt)));
  // Stretch factor 1 gives the list any extra height when the dialog grows.
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

void CTarvCaseSelectDlg::OnOK() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  // Without a selection, chosen_ keeps its value and the dialog stays open after the warning.
  if (selected.isEmpty()) {
    Ui().MessageBox(kPrompt, kBoxCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Undoes the skip of case 0: row 0 becomes case 1, row 2 becomes case 3.
  chosen_ = list_->indexOfTopLevelItem(selected.front()) + 1;
  accept();
}
