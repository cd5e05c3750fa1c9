#include "radar/windows/radar_panel.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QRegion>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gl/picture_window.h"
#include "radar/windows/gl_form.h"
#include "traffic/shell/app_context.h"
#include "ui/key_translation.h"

namespace torvask {

RadarPanel::RadarPanel(TGLForm& form)
    : QWidget(&form),
      form_(form),
      picture_(new PictureWindow({[this] { initializeGL(); }, [this](QSize size) { return drawFrame(size); }})) {
  setObjectName("pnradar");
  // Hovering needs every move; a click gives the keys to the window.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  connect(picture_, &PictureWindow::frameSwapped, this, &RadarPanel::frameSwapped);
  QWidget* container = QWidget::createWindowContainer(picture_, this);
  container->setFocusPolicy(Qt::NoFocus);
  // The container only holds the picture's place: the panel under it takes
  // the pointer, with every move for hovering.
  container->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container);
}

RadarPanel::~RadarPanel() = default;

bool RadarPanel::isValid() const { return picture_->isValid(); }

void RadarPanel::initializeGL() {
  QOpenGLContext* share = QOpenGLContext::globalShareContext();
  sharesLists_ = share && QOpenGLContext::areSharing(picture_->context(), share);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glClearColor(0, 0, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  form_.panelInitialised(sharesLists_);
}

bool RadarPanel::drawFrame(QSize size) {
  // While settings load the picture stays as it was.
  if (form_.env_.flags && form_.env_.flags->settingsbusy) return false;
  GlCanvas& canvas = form_.canvas();
  if (form_.drawFrame)
    form_.drawFrame(canvas, size.width(), size.height());
  else
    canvas.clear({0, 0, 0});
  // Waits for the frame to be drawn: a software driver keeps the buffers of
  // every frame still queued when the next begins, and holds on to them.
  glFinish();
  return true;
}

void RadarPanel::drawNow() { picture_->drawNow(); }

QImage RadarPanel::grabFramebuffer() { return picture_->grabPicture(); }

void RadarPanel::releasePicture() { picture_->destroy(); }

void RadarPanel::restorePicture() {
  picture_->setVisible(isVisible());
  setCovered(covered_);
}

void RadarPanel::setCovered(QRect area) {
  covered_ = area;
  picture_->setMask(area.isEmpty() ? QRegion() : QRegion(rect()) - area);
}

void RadarPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setCovered(covered_);
}

void RadarPanel::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  form_.pnradarMouseDown(event->button(), event->modifiers(), event->position());
}

void RadarPanel::mouseMoveEvent(QMouseEvent* event) {
  form_.pnradarMouseMove(event->buttons(), event->modifiers(), event->position(),
                         event->globalPosition().toPoint());
}

void RadarPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click comes as this event alone.
  form_.pnradarMouseDown(event->button(), event->modifiers(), event->position());
  form_.pnradarDblClick();
}

void RadarPanel::wheelEvent(QWheelEvent* event) {
  form_.FormMouseWheel(ShiftStateOf(event->modifiers()), event->angleDelta().y(),
                       event->globalPosition().toPoint());
  event->accept();
}

}  // namespace torvask
