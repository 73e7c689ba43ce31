/*
 * Paints a graph, drawn by the owner's painter callback, into a white image of the widget's size
 * at the screen's pixel ratio. The case's view settings are used with the canvas and bounds
 * replaced. Nothing is cached: every paint renders afresh and then draws a thin border.
 */
#include "stage/dialogs/ShearGraphFrame.h"

#include <QPainter>
#include <memory>
#include <utility>

#include "core/case/Case.h"
#include "core/geometry/ViewInfo.h"
#include "platform/qt/QtCanvas.h"

CShearGraphFrame::CShearGraphFrame(CCase& owner, Painter painter, QWidget* parent)
    : QWidget(parent), case_(owner), painter_(std::move(painter)) {}

QImage CShearGraphFrame::Render() const {
  // Drawn at the screen's pixel ratio, so that the graph stays sharp on a scaled screen.
  QImage image(size() * devicePixelRatio(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(devicePixelRatio());
  image.fill(Qt::white);
  const std::unique_ptr<QtCanvas> canvas = QtCanvas::OnImage(image);
  CViewInfo view(case_.GetViewInfo());
  view.dc = canvas.get();
  view.rect = DevRect{0, 0, width(), height()};
  view.width = width();
  view.height = height();
  painter_(view, view.rect);
  return image;
}

void CShearGraphFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), Render());
  painter.setPen(palette().color(QPalette::Mid));
  // The rectangle is shrunk by one pixel so that the right and bottom border lines fall inside the
  // widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
