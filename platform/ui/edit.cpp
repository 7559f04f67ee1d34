/*
 * Wraps Qt's one-line edit and plain-text edit as the Edit and Memo controls. An Edit's line
 * widget is built late by a LineHost, and its validator refuses text that the Japanese code page
 * cannot encode or whose byte length passes the maximum. When the box holds a path, SetText keeps
 * both the given path and its shown form. Text then returns the given path untouched until the
 * user edits it, and otherwise converts the shown text back. Memo blocks its own change signal
 * while its text is set, then calls OnChange once itself.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/ui/bounds.h"
#include "platform/ui/controls.h"
#include "platform/ui/late_host_internal.h"
#include "platform/ui/qt_internal.h"

// Text boxes: the one-line edit box and the memo.

namespace ui {

using detail::Guard;
using detail::Hooked;
using detail::Q;
using detail::QLines;
using detail::S;

// Returning Invalid makes the line edit refuse the edit outright. A maxBytes of zero or less turns
// the byte limit off.
QValidator::State detail::Cp932Validator::validate(QString& input, int&) const {
  const std::string text = S(input);
  if (!platform::text::IsCp932Encodable(text)) return Invalid;
  if (maxBytes > 0 && platform::text::AnsiLength(text) > size_t(maxBytes)) return Invalid;
  return Acceptable;
}

namespace {

using detail::Cp932Validator;

struct EditWidget : Hooked<QLineEdit> {
  EditWidget(Control* owner, QWidget* parent, int maxBytes)
      : Hooked<QLineEdit>(owner, parent), rule(new Cp932Validator(this)) {
    rule->maxBytes = maxBytes;
    setValidator(rule);
  }
  Cp932Validator* rule;
};

}  // namespace

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  // The widget is built only when the host first needs it, so it takes maxLength_ at that moment;
  // SetMaxLength covers a widget already made.
  auto* host = new detail::LineHost(this, [this](detail::LateHost* h) {
    auto* w = new EditWidget(this, h, maxLength_);
    detail::RunOnEdit(w, OnChange);
    return w;
  });
  d_->Attach(host, QRect(0, 0, 121, 21));
  SetColor(clWindow);
}

std::string Edit::ShownForm(const std::string& text) const {
  if (!holdsPath_) return text;
  if (pathKind_ == PathText::FileName) return platform::files::ShownFileName(text);
  return platform::files::ShownPath(text);
}

std::string Edit::ProgramForm(const std::string& shown) const {
  // A relative file name only gets backslashes, e.g. shown "sub/a.txt" gives "sub\a.txt". Anything
  // else goes through DriveForm and comes back as typed when that yields nothing.
  if (pathKind_ == PathText::FileName && platform::files::IsRelativeName(shown)) {
    std::string name = shown;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }
  return platform::files::DriveForm(shown).value_or(shown);
}

std::string Edit::Text() const {
  std::string shown = S(detail::LineHostOf(d_.get())->Text());
  if (!holdsPath_) return shown;
  // Unedited since SetText, so the stored original is returned and the shown-to-program round trip
  // cannot alter it.
  if (shown == shownPath_) return givenPath_;
  return ProgramForm(shown);
}

void Edit::SetText(const std::string& text) {
  const std::string shown = ShownForm(text);
  if (holdsPath_) {
    givenPath_ = text;
    shownPath_ = shown;
  }
  // OnChange runs only when the host's SetText returns true.
  if (detail::LineHostOf(d_.get())->SetText(Q(shown)) && OnChange) OnChange();
}

void Edit::SetHoldsPath(bool holdsPath, PathText kind) {
  // Read under the old settings and written back under the new, so the value keeps its meaning
  // while its shown form changes.
  const std::string text = Text();
  holdsPath_ = holdsPath;
  pathKind_ = kind;
  SetText(text);
}

void Edit::SetMaxLength(int bytes) {
  maxLength_ = bytes;
  detail::LineHost* host = detail::LineHostOf(d_.get());
  // The validator is reached only if the widget exists; otherwise the constructor's factory reads
  // maxLength_ when it builds one.
  if (QWidget* line = host->InnerIfMade()) static_cast<EditWidget*>(line)->rule->maxBytes = bytes;
}

bool Edit::ReadOnly() const { return detail::LineHostOf(d_.get())->ReadOnly(); }
void Edit::SetReadOnly(bool readOnly) { detail::LineHostOf(d_.get())->SetReadOnly(readOnly); }
void Edit::SelectAll() { detail::LineHostOf(d_.get())->Line()->selectAll(); }

// As a line edit lays out its text: the frame, a margin of 2 each side and
// the caret. Measured on the host, so a box not yet made stays unmade.
int Edit::WidthToShow(const std::string& text) const {
  const QWidget* host = d_->widget.data();
  const QString shown = Q(ShownForm(text));
  QStyleOptionFrame option;
  option.initFrom(host);
  option.lineWidth = host->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, host);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  constexpr int kMargins = 2 * 2 + 1;
  const QSize content(QFontMetrics(host->font()).horizontalAdvance(shown) + kMargins,
                      host->height());
  return bounds::Extent(
      host->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, host).width());
}

// ---- Memo

Memo::Memo(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  auto* w = new Hooked<QPlainTextEdit>(this);
  // Every change, typed or set, reaches OnChange through Guard.
  QObject::connect(w, &QPlainTextEdit::textChanged, [this] {
    Guard([this] {
      if (OnChange) OnChange();
    });
  });
  d_->Attach(w, QRect(0, 0, 185, 89));
}

std::string Memo::Text() const {
  return detail::SLines(detail::WidgetAs<QPlainTextEdit>(d_.get())->toPlainText());
}

void Memo::SetText(const std::string& text) {
  auto* w = detail::WidgetAs<QPlainTextEdit>(d_.get());
  {
    // Blocks textChanged so the handler above stays silent; OnChange then runs exactly once below,
    // even when the text is unchanged.
    QSignalBlocker block(w);
    w->setPlainText(QLines(text));
  }
  if (OnChange) OnChange();
}

void Memo::SetReadOnly(bool readOnly) {
  detail::WidgetAs<QPlainTextEdit>(d_.get())->setReadOnly(readOnly);
}

void Memo::SetWordWrap(bool wrap) {
  detail::WidgetAs<QPlainTextEdit>(d_.get())->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                                   : QPlainTextEdit::NoWrap);
}

}  // namespace ui
