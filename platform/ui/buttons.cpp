/*
 * Push buttons, bitmap buttons and check boxes built on Qt widgets, with each Qt signal passed
 * into the control's own Click or OnClick through Guard. Button::Click hands its modal result to
 * the owning form before the shared Control click runs. BitBtn takes its caption, modal result and
 * Default/Cancel flags from a table of kinds, and closes its form on bkClose. CheckBox runs
 * OnClick once for each change of Checked, whether a click or the program made it.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_internal.h"

// Push buttons, bitmap buttons and check boxes.

namespace ui {

using detail::Guard;
using detail::Hooked;
using detail::QLines;

Button::Button(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  auto* w = new Hooked<QPushButton>(this);
  // With auto-default off, giving the button focus never makes Qt treat it as the dialog's default
  // button, so only this control's own Default and Cancel flags count.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, [this] { Guard([this] { Click(); }); });
  d_->Attach(w, QRect(0, 0, 75, 25));
}

void Button::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  detail::WidgetAs<QPushButton>(d_.get())->setText(QLines(caption_));
}

void Button::SetDefault(bool isDefault) { default_ = isDefault; }

void Button::Click() {
  if (Form* form = OwnerForm()) {
    // mrNone leaves the form's modal result as it is.
    if (modalResult_ != mrNone) form->SetModalResult(modalResult_);
  }
  Control::Click();
}

void Button::FontChanged() { Control::FontChanged(); }

// ---- BitBtn

BitBtn::BitBtn(Control* parent, std::string name) : Button(parent, std::move(name)) {}

void BitBtn::SetKind(TBitBtnKind kind) {
  struct KindInfo {
    const char* caption;
    TModalResult result;
  };
  // There is one entry per TBitBtnKind, in declaration order, and the kind itself is the index;
  // bkCustom's entry is never read because SetKind returns before the lookup.
  static const KindInfo kInfo[] = {
      {"", mrNone},           {"OK", mrOk},         {"キャンセル", mrCancel},
      {"ヘルプ(&H)", mrNone}, {"はい(&Y)", mrYes},  {"いいえ(&N)", mrNo},
      {"閉じる(&C)", mrNone}, {"中止", mrAbort},    {"再試行(&R)", mrRetry},
      {"無視(&I)", mrIgnore}, {"すべて(&A)", mrAll}};
  kind_ = kind;
  if (kind == bkCustom) return;
  SetCaption(kInfo[kind].caption);
  SetModalResult(kInfo[kind].result);
  // These lines only ever set the flags to true; they never clear one left by an earlier kind.
  if (kind == bkOK || kind == bkYes) SetDefault(true);
  if (kind == bkCancel || kind == bkNo) SetCancel(true);
}

void BitBtn::Click() {
  // The inherited click runs first, so the modal result and OnClick both come before the form
  // closes.
  Button::Click();
  if (kind_ == bkClose) {
    if (Form* form = OwnerForm()) form->Close();
  }
}

namespace {

// The whole control is clickable, as on Windows.
struct CheckBoxWidget : Hooked<QCheckBox> {
  using Hooked<QCheckBox>::Hooked;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

CheckBox::CheckBox(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  auto* w = new CheckBoxWidget(this);
  QObject::connect(w, &QCheckBox::toggled, [this] {
    Guard([this] {
      if (OnClick) OnClick();
    });
  });
  d_->Attach(w, QRect(0, 0, 97, 17));
}

void CheckBox::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  detail::WidgetAs<QCheckBox>(d_.get())->setText(QLines(caption_));
}

bool CheckBox::Checked() const { return detail::WidgetAs<QCheckBox>(d_.get())->isChecked(); }

void CheckBox::SetChecked(bool checked) {
  auto* w = detail::WidgetAs<QCheckBox>(d_.get());
  // An unchanged value returns here, so OnClick runs only on a real change.
  if (w->isChecked() == checked) return;
  {
    // Blocking toggled keeps the connected handler from also running OnClick, so a change made by
    // the program runs it exactly once, below, outside Guard, so its exception reaches the caller.
    QSignalBlocker block(w);
    w->setChecked(checked);
  }
  if (OnClick) OnClick();
}

void CheckBox::Click() { SetChecked(!Checked()); }

}  // namespace ui
