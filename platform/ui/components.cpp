/*
 * Timers, a wait for modal windows to close, and pop-up menus, built on QTimer and QMenu with
 * their Qt objects kept in detail structs. Qt callbacks reach user handlers through Guard.
 * ModalWait holds one action while a modal window is open and runs it once the last one closes; it
 * watches application-wide WindowUnblocked events and polls every 250 ms as a backup. MenuItem and
 * PopupMenu point at each other: every change to an item calls PopupMenu::Add to refresh its
 * QAction, and whichever of the two is destroyed first detaches the other.
 */
#include "platform/ui/components.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/qt_internal.h"

namespace ui {

namespace detail {

struct TimerImpl {
  QTimer timer;
};

// Waits for the last modal window to close: the windows it blocked then
// get WindowUnblocked, and no modal window is left.
class LastModalWatch final : public QObject {
 public:
  std::function<void()> onLastClosed;

 protected:
  // WindowUnblocked reaches every window that a closed modal had blocked, so one close may fire
  // the callback several times; RunWaiting ignores the calls after the action has run. Returning
  // false lets the event go on to its window.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowUnblocked && !QGuiApplication::modalWindow() && onLastClosed)
      onLastClosed();
    return false;
  }
};

struct ModalWaitImpl {
  LastModalWatch watch;
  QTimer look;  // a look now and then, should no window have been blocked
  std::function<void()> action;
};

struct PopupMenuImpl {
  QMenu menu;
  std::vector<std::pair<MenuItem*, QAction*>> actions;
};

}  // namespace detail

// ---- Timer

Timer::Timer(Control* owner, std::string name)
    : Component(detail::FormOf(owner), std::move(name)), d_(std::make_unique<detail::TimerImpl>()) {
  QObject::connect(&d_->timer, &QTimer::timeout, [this] {
    detail::Guard([this] {
      if (OnTimer) OnTimer();
    });
  });
  // This starts the timer at once with the defaults: enabled, 1000 ms.
  Apply();
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
  // An equal value returns early, because starting the timer again would restart the count to the
  // next tick.
  if (ms == interval_) return;
  interval_ = ms;
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void Timer::Apply() {
  // An interval of zero or less keeps the timer stopped.
  if (enabled_ && interval_ > 0)
    d_->timer.start(interval_);
  else
    d_->timer.stop();
}

// ---- ModalWait

ModalWait::ModalWait(Control* owner, std::string name)
    : Component(detail::FormOf(owner), std::move(name)),
      d_(std::make_unique<detail::ModalWaitImpl>()) {
  // Queued, so that the code that closed the window has returned first.
  d_->watch.onLastClosed = [this] { QTimer::singleShot(0, &d_->watch, [this] { RunWaiting(); }); };
  d_->look.setInterval(250);
  QObject::connect(&d_->look, &QTimer::timeout, [this] { RunWaiting(); });
}

ModalWait::~ModalWait() {
  // The filter is installed only while an action waits, so only then is there one to remove.
  if (d_->action) qApp->removeEventFilter(&d_->watch);
}

void ModalWait::Run(std::function<void()> action) {
  if (!action) return;
  // This records whether an action was already waiting, which means the filter and the poll are
  // already running and must not be started twice.
  const bool watching = static_cast<bool>(d_->action);
  d_->action = std::move(action);
  // With no modal window open, the action runs now through RunWaiting.
  if (!QGuiApplication::modalWindow()) return RunWaiting();
  if (watching) return;
  qApp->installEventFilter(&d_->watch);
  d_->look.start();
}

bool ModalWait::Waiting() const { return static_cast<bool>(d_->action); }

void ModalWait::RunWaiting() {
  // Both the watch and the poll can arrive after the action has run, or while another modal window
  // is still open; in either case this returns without effect.
  if (!d_->action || QGuiApplication::modalWindow()) return;
  qApp->removeEventFilter(&d_->watch);
  d_->look.stop();
  // The action is taken out and cleared before it runs, so an action that calls Run again sets a
  // new waiting action instead of having it erased afterward.
  const std::function<void()> action = std::move(d_->action);
  d_->action = nullptr;
  detail::Guard(action);
}

// ---- MenuItem

MenuItem::MenuItem(PopupMenu* menu, std::string name, std::string caption)
    : Component(menu ? menu->OwnerForm() : nullptr, std::move(name)),
      menu_(menu),
      caption_(std::move(caption)) {
  // Registering creates the item's QAction at once.
  if (menu_) menu_->Add(this);
}

MenuItem::~MenuItem() {
  // menu_ is null when the menu was destroyed first, because the menu's destructor clears it.
  if (menu_) menu_->Remove(this);
}

void MenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // For an item the menu already holds, Add only refreshes its action.
  if (menu_) menu_->Add(this);
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (menu_) menu_->Add(this);
}

void MenuItem::SetVisible(bool visible) {
  visible_ = visible;
  if (menu_) menu_->Add(this);
}

void MenuItem::Click() {
  if (OnClick) OnClick();
}

// ---- PopupMenu

PopupMenu::PopupMenu(Control* owner, std::string name)
    : Component(detail::FormOf(owner), std::move(name)),
      d_(std::make_unique<detail::PopupMenuImpl>()) {}

PopupMenu::~PopupMenu() {
  // Items may outlive the menu; clearing their back pointer keeps their setters and destructors
  // from reaching it.
  for (MenuItem* item : items_) item->menu_ = nullptr;
}

// Adds the item, or brings its action up to date.
void PopupMenu::Add(MenuItem* item) {
  auto& actions = d_->actions;
  // A linear search; the menu holds at most one pair per item.
  auto found = std::find_if(actions.begin(), actions.end(),
                            [item](const auto& entry) { return entry.first == item; });
  QAction* action = nullptr;
  if (found == actions.end()) {
    items_.push_back(item);
    action = d_->menu.addAction(QString());
    // The lambda captures the raw item pointer; Remove deletes the action, and this connection
    // with it, before the item is gone.
    QObject::connect(action, &QAction::triggered,
                     [item] { detail::Guard([item] { item->Click(); }); });
    actions.emplace_back(item, action);
  } else {
    action = found->second;
  }
  // A separator carries no text: the style would draw the "-" beside its line.
  const bool separator = item->Caption() == "-";
  action->setSeparator(separator);
  action->setText(separator ? QString() : detail::Q(item->Caption()));
  action->setEnabled(item->Enabled());
  action->setVisible(item->Visible());
}

void PopupMenu::Remove(MenuItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  auto& actions = d_->actions;
  for (auto it = actions.begin(); it != actions.end(); ++it) {
    if (it->first == item) {
      d_->menu.removeAction(it->second);
      // removeAction alone leaves the action alive; deleting it frees it now rather than when the
      // menu goes.
      delete it->second;
      actions.erase(it);
      break;
    }
  }
}

void PopupMenu::Popup(int screenX, int screenY) {
  // OnPopup runs outside Guard, so if it throws, the exception reaches the caller and the menu
  // does not open.
  if (OnPopup) OnPopup();
  // Offscreen nobody could choose; tests click the items themselves.
  if (!detail::IsHeadless()) d_->menu.popup(QPoint(screenX, screenY));
}

}  // namespace ui
