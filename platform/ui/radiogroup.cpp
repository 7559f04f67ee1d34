#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ui/bounds.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_internal.h"

// Titled group boxes and the radio group built on them.

namespace ui {

using detail::Guard;
using detail::Hooked;
using detail::QLines;

namespace {

// A group box takes its caption when it is first shown: setting a title
// measures it, which loads the fonts, and a window not shown yet should
// not pay for that while the program starts.
struct TitledGroupWidget : Hooked<QGroupBox> {
  using Hooked<QGroupBox>::Hooked;
  void SetCaption(const QString& caption) {
    if (isVisible()) {
      setTitle(caption);
      return;
    }
    pendingCaption = caption;
  }

 protected:
  void showEvent(QShowEvent* e) override {
    if (pendingCaption) setTitle(*std::exchange(pendingCaption, std::nullopt));
    Hooked<QGroupBox>::showEvent(e);
  }

 private:
  std::optional<QString> pendingCaption;
};

struct RadioGroupWidget : TitledGroupWidget {
  explicit RadioGroupWidget(Control* owner) : TitledGroupWidget(owner) { group.setExclusive(true); }
  QButtonGroup group;
  std::vector<QRadioButton*> buttons;
  int columns = 1;
  bool arrangePending = false;

  // As the designer arranges them: columns filled top to bottom, the
  // caption's height above the first row, the rest shared out equally, so
  // two rows fit a group 49 pixels high. Arranging measures the items'
  // texts: a group not on screen is arranged when it is shown.
  void Arrange(bool evenHidden = false) {
    if (!isVisible() && !evenHidden) {
      arrangePending = true;
      for (QRadioButton* b : buttons) b->show();
      return;
    }
    arrangePending = false;
    const int count = int(buttons.size());
    if (count == 0) return;
    const int perColumn = (count + columns - 1) / columns;
    const int textHeight = QFontMetrics(font()).height();
    GrowToHoldRows(perColumn, textHeight);
    const int spare = std::max(0, height() - textHeight - 5);
    const int buttonHeight = std::max(1, spare / perColumn);
    const int topMargin = textHeight + 1 + (spare % perColumn) / 2;
    const std::vector<int> widths = ColumnWidths(perColumn);
    int left = 8;
    for (int i = 0; i < count; ++i) {
      const int column = i / perColumn;
      if (i > 0 && i % perColumn == 0) left += widths[size_t(column - 1)];
      buttons[size_t(i)]->setGeometry(left, topMargin + i % perColumn * buttonHeight,
                                      widths[size_t(column)], buttonHeight);
      buttons[size_t(i)]->show();
    }
  }

 private:
  // Rows as high as their items need: where the font here is taller than
  // the one the designer measured, the group grows below.
  void GrowToHoldRows(int perColumn, int textHeight) {
    int itemHeight = 0;
    for (const QRadioButton* b : buttons) itemHeight = std::max(itemHeight, b->sizeHint().height());
    const int needed = textHeight + 5 + itemHeight * perColumn;
    if (height() < needed) resize(width(), bounds::Extent(needed));
  }

  // Equal columns, unless an item would run into the next column (a
  // Japanese font here is wider than the one the designer measured): then
  // each column takes its widest item and an equal share of the rest.
  std::vector<int> ColumnWidths(int perColumn) const {
    const int available = width() - 10;
    const int usedColumns = (int(buttons.size()) + perColumn - 1) / perColumn;
    std::vector<int> widths(size_t(usedColumns), std::max(1, available / columns));
    std::vector<int> natural(size_t(usedColumns), 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
      int& widest = natural[i / size_t(perColumn)];
      widest = std::max(widest, buttons[i]->sizeHint().width());
    }
    int total = 0;
    bool clipped = false;
    for (size_t c = 0; c < natural.size(); ++c) {
      total += natural[c];
      clipped = clipped || natural[c] > widths[c];
    }
    if (!clipped || total > available) return widths;
    for (size_t c = 0; c < natural.size(); ++c)
      widths[c] = natural[c] + (available - total) / int(natural.size());
    return widths;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Hooked<QGroupBox>::resizeEvent(e);
    Arrange();
  }
  void showEvent(QShowEvent* e) override {
    if (arrangePending) Arrange();
    TitledGroupWidget::showEvent(e);
  }
};

}  // namespace

struct RadioGroupAccess {
  static void Selected(RadioGroup* group, int index) { group->UserSelected(index); }
};

RadioGroup::RadioGroup(Control* parent, std::string name)
    : Control(parent, std::move(name), nullptr) {
  auto* w = new RadioGroupWidget(this);
  QObject::connect(&w->group, &QButtonGroup::idToggled, [this](int id, bool checked) {
    if (checked) RadioGroupAccess::Selected(this, id);
  });
  d_->Attach(w, QRect(0, 0, 185, 105));
}

void RadioGroup::UserSelected(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Guard([this] {
    if (OnClick) OnClick();
  });
}

void RadioGroup::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  static_cast<TitledGroupWidget*>(d_->widget.data())->SetCaption(QLines(caption_));
}

void RadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Rebuild();
}

void RadioGroup::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Rebuild();
}

void RadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  Arrange();
}

void RadioGroup::Rebuild() {
  auto* w = static_cast<RadioGroupWidget*>(d_->widget.data());
  for (QRadioButton* b : w->buttons) delete b;
  w->buttons.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    auto* b = new QRadioButton(QLines(items_[i]), w);
    // Its place is the group's to give: Qt is not to measure a size for it.
    b->setAttribute(Qt::WA_Resized);
    b->setMouseTracking(true);
    b->setFont(w->font());
    b->setPalette(w->palette());
    w->group.addButton(b, int(i));
    w->buttons.push_back(b);
  }
  if (itemIndex_ >= int(items_.size())) itemIndex_ = -1;
  if (itemIndex_ >= 0) {
    QSignalBlocker block(&w->group);
    w->buttons[size_t(itemIndex_)]->setChecked(true);
  }
  Arrange();
}

void RadioGroup::Arrange() {
  auto* w = static_cast<RadioGroupWidget*>(d_->widget.data());
  w->columns = columns_;
  w->Arrange();
}

void detail::SettleUnshownControls(Form& form) {
  for (Component* component : form.Components()) {
    if (auto* label = dynamic_cast<const Label*>(component)) label->Width();
    auto* group = dynamic_cast<RadioGroup*>(component);
    if (!group || !group->Impl()->widget) continue;
    auto* w = static_cast<RadioGroupWidget*>(group->Impl()->widget.data());
    if (w->arrangePending) w->Arrange(true);
  }
}

void RadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= int(items_.size())) index = -1;
  if (index == itemIndex_) return;
  auto* w = static_cast<RadioGroupWidget*>(d_->widget.data());
  {
    QSignalBlocker block(&w->group);
    if (index < 0) {
      w->group.setExclusive(false);
      for (QRadioButton* b : w->buttons) b->setChecked(false);
      w->group.setExclusive(true);
    } else {
      w->buttons[size_t(index)]->setChecked(true);
    }
  }
  itemIndex_ = index;
  if (OnClick) OnClick();
}

void RadioGroup::FontChanged() {
  Control::FontChanged();
  if (!d_->widget) return;
  auto* w = static_cast<RadioGroupWidget*>(d_->widget.data());
  for (QRadioButton* b : w->buttons) {
    b->setFont(w->font());
    b->setPalette(w->palette());
  }
  w->Arrange();
}

GroupBox::GroupBox(Control* parent, std::string name) : Control(parent, std::move(name), nullptr) {
  d_->Attach(new TitledGroupWidget(this), QRect(0, 0, 185, 105));
}

void GroupBox::SetCaption(std::string caption) {
  static_cast<TitledGroupWidget*>(d_->widget.data())->SetCaption(QLines(caption));
}

}  // namespace ui
