#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "platform/ui/bounds.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_internal.h"

// Labels: a caption sized to its text, measured once per font.

namespace ui {

using detail::Hooked;
using detail::QAlign;
using detail::QLines;

namespace {

// A label measures its text at each change of caption or font, and labels
// share both: each text is measured once per font and screen resolution.
struct Measured {
  QFont font;
  QString text;
  int dpi;
  bool operator==(const Measured&) const = default;
};

size_t qHash(const Measured& key, size_t seed) {
  return qHashMulti(seed, key.font, key.text, key.dpi);
}

constexpr qsizetype kMaxMeasuredTexts = 1024;

QSize TextSize(const QFont& font, const QString& text) {
  static QHash<Measured, QSize> sizes;
  const QScreen* screen = QGuiApplication::primaryScreen();
  Measured key{font, text, screen ? qRound(screen->logicalDotsPerInchY()) : 0};
  if (const auto found = sizes.constFind(key); found != sizes.constEnd()) return *found;
  const QSize size = QFontMetrics(font).size(0, text);
  if (sizes.size() >= kMaxMeasuredTexts) sizes.clear();  // captions come from files
  sizes.insert(std::move(key), size);
  return size;
}

}  // namespace

struct LabelAccess {
  static void FitPendingText(const Label* label) { label->FitPendingText(); }
};

namespace {

// Shown, a label takes the size its text wants before it is painted.
struct LabelWidget : Hooked<QLabel> {
  explicit LabelWidget(Label* owner) : Hooked<QLabel>(owner), label(owner) {}
  Label* label;

 protected:
  void showEvent(QShowEvent* e) override {
    LabelAccess::FitPendingText(label);
    Hooked<QLabel>::showEvent(e);
  }
};

}  // namespace

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  d_->graphic = true;
  d_->releaseClick = detail::ControlImpl::ReleaseClick::Inside;
  d_->fillsBackground = true;
  auto* w = new LabelWidget(this);
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Its size is its text's: Qt is not to measure one for it when it is shown.
  w->setAttribute(Qt::WA_Resized);
  d_->Attach(w);
  FitText();
}

void Label::SetCaption(std::string caption) {
  if (!autoSize_) FitPendingText();  // a fixed label keeps the size of its old text
  caption_ = std::move(caption);
  detail::WidgetAs<QLabel>(d_.get())->setText(QLines(caption_));
  FitText();
}

// Turning the fit off keeps a pending fit pending: a label made and then
// given its bounds is never measured.
void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitText();
}

int Label::Width() const {
  if (fitWidth_) FitPendingText();
  return Control::Width();
}

int Label::Height() const {
  if (fitHeight_) FitPendingText();
  return Control::Height();
}

void Label::SetWidth(int width) {
  SideSet(fitWidth_);
  Control::SetWidth(width);
}

void Label::SetHeight(int height) {
  SideSet(fitHeight_);
  Control::SetHeight(height);
}

// A single line's size does not hang on the width, so a side set now needs
// no fit; a wrapped text's height does, so it is fitted at the old width.
void Label::SideSet(bool& fitSide) {
  if (fitWrap_)
    FitPendingText();
  else
    fitSide = false;
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  d_->fillsBackground = !transparent;
  d_->widget->setAutoFillBackground(!transparent);
  if (!transparent) ColorChanged();
}

// A fixed label's pending fit keeps the wrap it was due with.
void Label::SetWordWrap(bool wrap) {
  if (autoSize_) FitPendingText();
  wordWrap_ = wrap;
  detail::WidgetAs<QLabel>(d_.get())->setWordWrap(wrap);
  FitText();
}

void Label::SetAlignment(TAlignment alignment) {
  detail::WidgetAs<QLabel>(d_.get())->setAlignment(QAlign(alignment) | Qt::AlignTop);
}

void Label::SetIndent(int pixels) {
  if (!autoSize_) FitPendingText();
  indent_ = std::clamp(pixels, 0, 100);
  detail::WidgetAs<QLabel>(d_.get())->setIndent(indent_);
  FitText();
}

void Label::ColorChanged() {
  if (transparent_) {
    d_->widget->setAutoFillBackground(false);
    return;
  }
  Control::ColorChanged();
}

void Label::FontChanged() {
  if (!autoSize_) FitPendingText();
  Control::FontChanged();
  FitText();
}

void Label::FitText() {
  if (!autoSize_ || !d_->widget) return;
  fitWidth_ = fitHeight_ = true;
  fitWrap_ = wordWrap_;
  if (d_->widget->isVisible()) FitPendingText();
}

void Label::FitPendingText() const {
  if (!fitWidth_ && !fitHeight_) return;
  MeasureText();
  fitWidth_ = fitHeight_ = false;
}

// The text's size for the caption and font of now and the wrap the fit is
// due with, on the sides still to fit; wrapped, at the present width.
void Label::MeasureText() const {
  auto* w = detail::WidgetAs<QLabel>(d_.get());
  if (fitWrap_) {
    if (!wordWrap_) w->setWordWrap(true);
    w->resize(w->width(), bounds::Extent(w->heightForWidth(w->width())));
    if (!wordWrap_) w->setWordWrap(false);
    return;
  }
  const QSize size = TextSize(w->font(), w->text().isEmpty() ? QStringLiteral(" ") : w->text());
  const int width = w->text().isEmpty() ? 0 : bounds::Extent(size.width() + indent_);
  w->resize(fitWidth_ ? width : w->width(),
            fitHeight_ ? bounds::Extent(size.height()) : w->height());
}

}  // namespace ui
