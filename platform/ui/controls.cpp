/*
 * Holds the Qt alignment mapping the controls share, plus panels, bevels and progress bars. Panel
 * and Bevel draw through their own Hooked widgets: the panel paints its caption over a QFrame, and
 * the bevel paints two-tone lines from its owner's Shape and Style on each repaint. Their setters
 * store the value and call update, so the next paint uses it. ProgressBar keeps min, max and
 * position itself and pushes all three to the Qt bar in Apply.
 */
#include "platform/ui/controls.h"

#include <QFrame>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>
#include <utility>

#include "platform/ui/qt_internal.h"

// What the controls share, and the plain frames: panels, bevels, progress bars.

namespace ui {

using detail::Hooked;
using detail::QAlign;
using detail::QLines;

Qt::Alignment detail::QAlign(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight;
    case taCenter:
      return Qt::AlignHCenter;
    // taLeftJustify, and any other value, maps to left.
    default:
      return Qt::AlignLeft;
  }
}

namespace {

struct PanelWidget : Hooked<QFrame> {
  explicit PanelWidget(Control* owner) : Hooked<QFrame>(owner) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
  }
  QString caption;
  Qt::Alignment alignment = Qt::AlignCenter;

 protected:
  // The frame is drawn first so the caption lies on top of it, and contentsRect keeps the text
  // inside the frame's line. The stored alignment holds only the horizontal part; vertical
  // centring is added here.
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (caption.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment | Qt::AlignVCenter), caption);
  }
};

}  // namespace

Panel::Panel(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  d_->fillsBackground = true;
  d_->releaseClick = detail::ControlImpl::ReleaseClick::Inside;
  d_->Attach(new PanelWidget(this), QRect(0, 0, 185, 41));
}

void Panel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  auto* w = static_cast<PanelWidget*>(d_->widget.data());
  w->caption = QLines(caption_);
  w->update();
}

void Panel::SetBevelOuter(TPanelBevel bevel) {
  auto* w = static_cast<PanelWidget*>(d_->widget.data());
  switch (bevel) {
    case bvNone:
      w->setFrameStyle(QFrame::NoFrame);
      break;
    case bvLowered:
      w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
    case bvRaised:
      w->setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
  }
}

void Panel::SetAlignment(TAlignment alignment) {
  auto* w = static_cast<PanelWidget*>(d_->widget.data());
  w->alignment = alignment == taCenter ? Qt::AlignHCenter : QAlign(alignment);
  w->update();
}

namespace {

struct BevelWidget : Hooked<QWidget> {
  explicit BevelWidget(Bevel* owner) : Hooked<QWidget>(owner), bevel(owner) {}
  Bevel* bevel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Lowered draws shadow above light, so the line looks cut in; raised swaps the two.
    const QColor shadow(0xA0, 0xA0, 0xA0), light(0xFF, 0xFF, 0xFF);
    const QColor first = bevel->Style() == bsLowered ? shadow : light;
    const QColor second = bevel->Style() == bsLowered ? light : shadow;
    // w and h are the last pixel column and row, not the size.
    const int w = width() - 1, h = height() - 1;
    auto hline = [&](int y) {
      painter.setPen(first);
      painter.drawLine(0, y, w, y);
      painter.setPen(second);
      painter.drawLine(0, y + 1, w, y + 1);
    };
    auto vline = [&](int x) {
      painter.setPen(first);
      painter.drawLine(x, 0, x, h);
      painter.setPen(second);
      painter.drawLine(x + 1, 0, x + 1, h);
    };
    switch (bevel->Shape()) {
      case bsTopLine:
        hline(0);
        break;
      case bsBottomLine:
        // Starting one row above the last keeps the second line inside the widget: a height of 50
        // gives h = 49 and draws rows 48 and 49.
        hline(h - 1);
        break;
      case bsLeftLine:
        vline(0);
        break;
      case bsRightLine:
        vline(w - 1);
        break;
      case bsBox:
      case bsFrame:
        painter.setPen(first);
        // With a one-pixel pen, a rectangle of size w-1 covers w pixels: a width of 50 gives w =
        // 49, so the first outline lies on columns 0 to 48 and the second on columns 1 to 49.
        painter.drawRect(0, 0, w - 1, h - 1);
        painter.setPen(second);
        painter.drawRect(1, 1, w - 1, h - 1);
        break;
      case bsSpacer:
        break;
    }
  }
};

}  // namespace

Bevel::Bevel(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  d_->graphic = true;
  d_->Attach(new BevelWidget(this), QRect(0, 0, 50, 50));
}

void Bevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  // paintEvent reads Shape and Style, so a repaint is all a change needs.
  d_->widget->update();
}

void Bevel::SetStyle(TBevelStyle style) {
  style_ = style;
  d_->widget->update();
}

// ---- ProgressBar

ProgressBar::ProgressBar(Control* parent, std::string name)
    : Control(parent, std::move(name), nullptr) {
  auto* w = new Hooked<QProgressBar>(this);
  w->setTextVisible(false);
  d_->Attach(w, QRect(0, 0, 150, 16));
  Apply();
}

void ProgressBar::SetMin(int value) {
  min_ = value;
  Apply();
}

void ProgressBar::SetMax(int value) {
  max_ = value;
  Apply();
}

void ProgressBar::SetPosition(int value) {
  // std::clamp needs its lower bound not above its upper one; when max is below min, the range
  // collapses to min. For example, with min 10 and max 5, SetPosition(7) stores 10.
  position_ = std::clamp(value, min_, std::max(min_, max_));
  Apply();
}

void ProgressBar::Apply() {
  auto* w = detail::WidgetAs<QProgressBar>(d_.get());
  // The Qt range collapses the same way, so it always agrees with the clamp above.
  w->setRange(min_, std::max(min_, max_));
  w->setValue(position_);
}

}  // namespace ui
