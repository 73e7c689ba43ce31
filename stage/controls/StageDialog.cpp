/*
 * Gives the stage dialogs their shared controls and key handling: helpers build buttons, labels
 * and radios whose ids are decimal object names, and StageDialog finds OK and Cancel by the names
 * "1" and "2". The first time the dialog is shown, PrepareButtons turns off default buttons and
 * connects OK and Cancel. After that, OK checks the grids and then runs OnOK, and Cancel runs
 * OnCancel. accept and reject route into the same virtuals, so a subclass's overrides run on every
 * path that ends the dialog.
 */
#include "stage/controls/StageDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/FrameMessages.h"
#include "platform/UiRegistry.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"

namespace {

// Object names that SetId gives ids 1 and 2, which are the ids MakeOkCancelRow gives OK and
// Cancel.
const QString kOkId = QStringLiteral("1");
const QString kCancelId = QStringLiteral("2");

// The grid that the focused widget is, or whose cell editor it is.
CSheetGrid* GridContaining(QWidget* widget) {
  // Walks up the parent chain, so a cell editor placed anywhere inside the grid still finds the
  // grid.
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<CSheetGrid*>(w)) return grid;
  }
  return nullptr;
}

}  // namespace

// The id becomes the decimal text of the object name, so findChild with "1" finds the control with
// id 1.
void SetId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

void RedrawSection() { Ui().SendToFrame(FrameMsg::WM_APP_REDRAW, 0, 0); }

QPushButton* MakeButton(const char* text, int id) {
  auto* button = new QPushButton(QString::fromUtf8(text));
  SetId(button, id);
  return button;
}

// The stretch pushes OK and Cancel to the right edge. A null caption leaves that member of the
// returned row null.
OkCancelRow MakeOkCancelRow(std::initializer_list<QWidget*> leading, const EndCaptions& captions) {
  OkCancelRow row{new QHBoxLayout};
  for (QWidget* const widget : leading) row.layout->addWidget(widget);
  row.layout->addStretch();
  if (captions.ok != nullptr) {
    row.ok = MakeButton(captions.ok, 1);
    row.layout->addWidget(row.ok);
  }
  if (captions.cancel != nullptr) {
    row.cancel = MakeButton(captions.cancel, 2);
    row.layout->addWidget(row.cancel);
  }
  return row;
}

QLabel* MakeLabel(const char* text, int id) {
  auto* label = new QLabel(QString::fromUtf8(text));
  // With id 0 the label keeps an empty object name and cannot be found by id.
  if (id != 0) SetId(label, id);
  return label;
}

QRadioButton* MakeRadio(const char* text, int id, QButtonGroup& group, int value) {
  auto* radio = new QRadioButton(QString::fromUtf8(text));
  SetId(radio, id);
  // The value is the label's id within the group, so checkedId of the group returns it.
  group.addButton(radio, value);
  return radio;
}

void SetTabChain(const std::vector<QWidget*>& chain) {
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    // Links each pair of neighbours: {a, b, c} sets a→b and b→c. A chain of fewer than two widgets
    // sets nothing.
    if (previous != nullptr) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

StageDialog::StageDialog(QWidget* parent) : QDialog(parent) {}

void StageDialog::OnOK() { done(Accepted); }

void StageDialog::OnCancel() { done(Rejected); }

bool StageDialog::HasUnappliedChanges() { return false; }

// Routes Qt's accept through the virtual OnOK, so an override reads and writes back before the
// dialog ends.
void StageDialog::accept() { OnOK(); }

// The close button, and every other way Qt rejects a dialog, run the dialog's Cancel.
void StageDialog::reject() { OnCancel(); }

void StageDialog::setVisible(bool visible) {
  // Buttons are prepared before the first show, while the dialog still holds all of its children.
  if (visible) PrepareButtons();
  QDialog::setVisible(visible);
}

void StageDialog::SetTrackLimits(int dwMin, int dhMin, int dwMax, int dhMax) {
  if (layout() != nullptr) layout()->activate();
  // activate runs the layout first, so minimumSizeHint reflects the built layout. Example: size
  // 400×300 with (0, 0, 0, 200) gives a minimum of 400×300 and a maximum of 400×500, each raised
  // to the layout's needs if they are larger.
  const QSize base = size().expandedTo(minimumSizeHint());
  const QSize needed = minimumSizeHint();
  setMinimumSize(std::max(base.width() + dwMin, needed.width()),
                 std::max(base.height() + dhMin, needed.height()));
  setMaximumSize(std::max(base.width() + dwMax, needed.width()),
                 std::max(base.height() + dhMax, needed.height()));
}

void StageDialog::keyPressEvent(QKeyEvent* event) {
  // Returning without calling the base keeps QDialog from rejecting on Escape.
  if (event->matches(QKeySequence::Cancel)) return;  // Escape never closes
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter with Shift, Ctrl or Alt goes to the base. The keypad flag alone still counts as plain
  // Enter.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
    QDialog::keyPressEvent(event);
    return;
  }
  QWidget* focused = focusWidget();
  if (focused != nullptr && EnterPressesOk(*focused)) {
    // click runs the lambda connected in PrepareButtons, so the grid check happens here too.
    if (auto* ok = findChild<QPushButton*>(kOkId)) ok->click();
  } else if (CSheetGrid* grid = GridContaining(focused)) {
    OnGridEnter(*grid);
  } else {
    // Any other control: Enter moves to the next control in the tab chain set by SetTabChain.
    focusNextChild();
  }
}

bool StageDialog::EnterPressesOk(const QWidget& focused) const {
  return focused.objectName() == kOkId;
}

void StageDialog::OnGridEnter(CSheetGrid& grid) { SpreadNextCell(grid); }

bool StageDialog::GridsHoldNumbers() {
  // Grids are checked in findChildren order, and the first one that fails gets the focus.
  for (CSheetGrid* grid : findChildren<CSheetGrid*>()) {
    if (!grid->CheckNumberCells()) {
      grid->setFocus();
      return false;
    }
  }
  return true;
}

void StageDialog::PrepareButtons() {
  // Connections are made only once; without this flag each later show would add another OK and
  // Cancel handler.
  if (prepared_) return;
  prepared_ = true;
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // With no default or auto-default button, Enter reaches keyPressEvent instead of clicking a
    // button.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  if (auto* ok = findChild<QPushButton*>(kOkId)) {
    connect(ok, &QPushButton::clicked, this, [this] {
      if (GridsHoldNumbers()) OnOK();
    });
  }
  if (auto* cancel = findChild<QPushButton*>(kCancelId)) {
    connect(cancel, &QPushButton::clicked, this, &StageDialog::OnCancel);
  }
}
