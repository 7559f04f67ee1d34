#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/qt_internal.h"

// The combo box: a drop-down list, with or without its own text.

namespace ui {

using detail::Guard;
using detail::Hooked;
using detail::Q;
using detail::S;

namespace {

// A combo box is a drop-down with its own text until told otherwise; the
// text box that needs is made when first wanted, so that one made and
// then turned into a list makes none.
struct ComboWidget : Hooked<QComboBox> {
  using Hooked<QComboBox>::Hooked;
  bool editableWanted = true;

  void ApplyStyle() {
    if (isEditable() == editableWanted) return;
    QSignalBlocker block(this);
    setEditable(editableWanted);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    ApplyStyle();
    Hooked<QComboBox>::showEvent(e);
  }
};

ComboWidget* ComboWidgetOf(const detail::ControlImpl* d) {
  return static_cast<ComboWidget*>(d->widget.data());
}

// The combo box's widget, with the text box of its style made by now.
QComboBox* ComboOf(const detail::ControlImpl* d) {
  ComboWidget* w = ComboWidgetOf(d);
  w->ApplyStyle();
  return w;
}

}  // namespace

ComboBox::ComboBox(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  auto* w = new ComboWidget(this);
  auto changed = [this] {
    Guard([this] {
      if (OnChange) OnChange();
    });
  };
  QObject::connect(w, &QComboBox::activated, changed);
  QObject::connect(w, &QComboBox::editTextChanged, [w, changed] {
    if (w->lineEdit() && w->lineEdit()->isModified()) changed();
  });
  d_->Attach(w, QRect(0, 0, 145, 21));
  SetColor(clWindow);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  auto* w = ComboOf(d_.get());
  QSignalBlocker block(w);
  const QString text = w->currentText();
  w->clear();
  for (const auto& item : items_) w->addItem(Q(item));
  w->setCurrentIndex(-1);
  if (w->isEditable()) w->setEditText(text);
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(item);
  auto* w = ComboOf(d_.get());
  QSignalBlocker block(w);
  const QString text = w->currentText();
  const int index = w->currentIndex();
  w->addItem(Q(item));
  w->setCurrentIndex(index);
  if (w->isEditable()) w->setEditText(text);
}

int ComboBox::ItemIndex() const { return ComboOf(d_.get())->currentIndex(); }

void ComboBox::SetItemIndex(int index) {
  auto* w = ComboOf(d_.get());
  QSignalBlocker block(w);
  w->setCurrentIndex(index >= 0 && index < w->count() ? index : -1);
  if (index < 0 && w->isEditable()) w->setEditText(QString());
}

std::string ComboBox::Text() const { return S(ComboOf(d_.get())->currentText()); }

void ComboBox::SetText(const std::string& text) {
  auto* w = ComboOf(d_.get());
  QSignalBlocker block(w);
  if (w->isEditable()) {
    w->setEditText(Q(text));
  } else {
    w->setCurrentIndex(w->findText(Q(text)));
  }
}

void ComboBox::SetStyle(TComboBoxStyle style) {
  ComboWidget* w = ComboWidgetOf(d_.get());
  w->editableWanted = style == csDropDown;
  if (w->isVisible()) w->ApplyStyle();
}

}  // namespace ui
