/*
 * Implements top-level forms on a QWidget subclass that passes close, resize, paint, key and
 * activation events to the Form's handlers. Outer size is client size plus a frame allowance per
 * border style, and fixed styles pin the widget's size except while maximised. A window state set
 * while hidden waits in pendingState_ until the form is shown, and the place before maximising is
 * kept in normal_ for restoring. ShowModal runs a nested event loop and records the form in a
 * static list of modal windows, which decides what is raised last and what a new modal form is
 * made transient for.
 */
#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/bounds.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_internal.h"

namespace ui {

namespace frame {

// Counts both sides: bsNone has no frame, the sizeable styles two sizeable borders, every other
// style two fixed borders.
int ExtraWidth(TFormBorderStyle style) {
  switch (style) {
    case bsNone:
      return 0;
    case bsSizeable:
    case bsSizeToolWin:
      return 2 * kSizeableBorder;
    default:
      return 2 * kFixedBorder;
  }
}

// The two borders plus a caption, which is kToolCaption for the tool window styles.
int ExtraHeight(TFormBorderStyle style) {
  switch (style) {
    case bsNone:
      return 0;
    case bsToolWindow:
    case bsSizeToolWin:
      return ExtraWidth(style) + kToolCaption;
    default:
      return ExtraWidth(style) + kCaption;
  }
}

}  // namespace frame

namespace {

// Styles the user cannot resize; ApplyFixedSize pins their widget to its size.
bool IsFixed(TFormBorderStyle style) {
  return style == bsSingle || style == bsDialog || style == bsToolWindow || style == bsNone;
}

// Only ASCII letters are folded, so multibyte names such as Japanese ones compare byte for byte.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class FormWidget : public detail::Hooked<QWidget> {
 public:
  explicit FormWidget(Form* form) : Hooked<QWidget>(form, nullptr), form_(form) {
    // It fills its background itself, after OnPaint (see paintEvent).
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Points at ShowModal's nested loop while the form is modal; SetVisible and SetModalResult quit
  // it.
  QEventLoop* modalLoop = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The widget is never closed by the window system directly: Form::Close decides, and may
    // cancel a modal form or refuse in OnCloseQuery.
    e->ignore();
    form_->HandleCloseBox();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    detail::Guard([this] {
      if (form_->OnResize) form_->OnResize();
    });
  }
  // OnPaint draws nothing, so it may run before the background is filled:
  // a form it hides (the runner's opening window, with no opening to show)
  // then never fills its window's memory, which costs a page fault a page.
  void paintEvent(QPaintEvent* e) override {
    // A handler in OnPaint can delete this widget; the QPointer turns null then, so nothing below
    // touches freed memory.
    QPointer<FormWidget> self(this);
    detail::Guard([this] {
      if (form_->OnPaint) form_->OnPaint();
    });
    if (!self || !isVisible()) return;
    QPainter painter(this);
    // Source mode writes the window brush as it is, alpha included, instead of blending it over
    // old contents.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(e->rect(), palette().brush(QPalette::Window));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      e->accept();
      detail::Guard([this] { form_->PressEscape(); });
      return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      e->accept();
      // Enter clicks the focused button, else the default button.
      if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget())) {
        focused->click();
        return;
      }
      detail::Guard([this] { form_->ClickDefaultButton(); });
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) form_->WindowStateChanged();
    // Fires OnActivate only when the window gains activation, not when it loses it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
      detail::Guard([this] {
        if (form_->OnActivate) form_->OnActivate();
      });
    }
  }

 private:
  Form* form_;
};

bool IsToolWindow(TFormBorderStyle style) {
  return style == bsToolWindow || style == bsSizeToolWin;
}

// The kind of top-level window a form's styles ask for.
Qt::WindowFlags WindowKindFlags(TFormBorderStyle borderStyle, TFormStyle formStyle) {
  Qt::WindowFlags flags = IsToolWindow(borderStyle) ? Qt::Tool : Qt::Window;
  if (formStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Open modal forms, the innermost last, and the form that became visible
// last: what a modal form is opened from.
std::vector<QPointer<QWidget>>& ModalWindows() {
  // Entries are QPointers, so a deleted widget leaves a null entry that InnermostModalWindow
  // passes over.
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

QPointer<QWidget>& LastShownWindow() {
  static QPointer<QWidget> window;
  return window;
}

QWidget* InnermostModalWindow() {
  auto& windows = ModalWindows();
  // Walks from the innermost outwards, skipping deleted and hidden windows.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (*it && (*it)->isVisible()) return *it;
  return nullptr;
}

void RaiseAndActivate(QWidget* w) {
  w->raise();
  w->activateWindow();
}

// A form that a modal window blocks never comes up over it: the modal
// window is raised after it (without a window manager nobody else would).
void BringWindowToFront(QWidget* w) {
  if (detail::IsHeadless()) return;  // nothing to raise offscreen
  RaiseAndActivate(w);
  QWidget* modal = InnermostModalWindow();
  if (modal && modal != w) RaiseAndActivate(modal);
}

// The window a modal form is opened from: the active window, else the
// innermost modal form, else the form shown last.
QWidget* OpenerWindow(const QWidget* modal) {
  for (QWidget* candidate :
       {QApplication::activeWindow(), InnermostModalWindow(), LastShownWindow().data()}) {
    // The modal form itself and any hidden window are passed over, so a form is never made
    // transient for itself.
    if (candidate && candidate != modal && candidate->isVisible()) return candidate;
  }
  return nullptr;
}

// The window manager keeps a transient window above the window it belongs
// to, and places it over it. Only a dialog-type window carries the hint.
void SetTransientFor(QWidget* w, QWidget* owner) {
  const Qt::WindowFlags flags = w->windowFlags();
  // Flags are rewritten only when the type differs, since setWindowFlags hides a shown widget.
  const Qt::WindowType type = owner ? Qt::Dialog : Qt::Window;
  if ((flags & Qt::WindowType_Mask) != type)
    w->setWindowFlags((flags & ~Qt::WindowType_Mask) | type);
  w->winId();  // the native window, so that it can carry the hint
  QWindow* window = w->windowHandle();
  if (!window) return;
  window->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

FormWidget* WidgetOf(const Form* form) {
  return static_cast<FormWidget*>(form->Impl()->widget.data());
}

}  // namespace

Form::Form(std::string name) : Control(nullptr, std::move(name), nullptr) {
  SetVisibleFlag(false);
  d_->fillsBackground = true;
  // The first form made becomes the application's main form; Close then terminates the application
  // when it is closed.
  d_->releaseClick = detail::ControlImpl::ReleaseClick::Inside;
  auto* w = new FormWidget(this);
  // Qt's close never deletes the widget; its lifetime stays tied to the Form.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  d_->Attach(w);
  ApplyWindowFlags();
  if (!App().MainForm()) App().SetMainForm(this);
}

Form::~Form() {
  destroying_ = true;
  // A form destroyed while modal sets mrCancel, which quits its nested loop.
  if (modal_) SetModalResult(mrCancel);
  // Components are deleted newest first, the reverse of registration.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) delete *it;
  components_.clear();
  App().FormDestroyed(this);
}

void Form::Register(Component* component) { components_.push_back(component); }

void Form::Unregister(Component* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component),
                    components_.end());
}

Component* Form::FindComponent(std::string_view name) const {
  // The first registered component whose name matches without regard to ASCII case, or null.
  for (Component* c : components_)
    if (EqualsIgnoringAsciiCase(c->Name(), name)) return c;
  return nullptr;
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  d_->widget->setWindowTitle(detail::Q(caption_));
}

int Form::Left() const { return d_->widget->pos().x(); }
int Form::Top() const { return d_->widget->pos().y(); }
// E.g. a bsSizeable form with client width 300 reports 300 + 2 * kSizeableBorder.
int Form::Width() const { return d_->widget->width() + frame::ExtraWidth(borderStyle_); }
int Form::Height() const { return d_->widget->height() + frame::ExtraHeight(borderStyle_); }
int Form::ClientWidth() const { return d_->widget->width(); }
int Form::ClientHeight() const { return d_->widget->height(); }

void Form::SetLeft(int left) { d_->widget->move(bounds::Position(left), d_->widget->pos().y()); }
void Form::SetTop(int top) { d_->widget->move(d_->widget->pos().x(), bounds::Position(top)); }

void Form::SetClientWidth(int width) {
  QWidget* w = d_->widget;
  // A fixed size is released first, else resize would stay held to it; ApplyFixedSize pins the new
  // size afterwards.
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(bounds::ClientWidth(width), w->height());
  // While a pre-maximise place is kept, the new size is written into it too, so restoring does not
  // bring back the old size.
  if (normal_.kept) normal_.width = w->width();
  ApplyFixedSize();
}

void Form::SetClientHeight(int height) {
  QWidget* w = d_->widget;
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(w->width(), bounds::ClientHeight(height));
  if (normal_.kept) normal_.height = w->height();
  ApplyFixedSize();
}

// Bounded before the frame is taken off, so that no value overflows.
void Form::SetWidth(int width) {
  SetClientWidth(bounds::Position(width) - frame::ExtraWidth(borderStyle_));
}
void Form::SetHeight(int height) {
  SetClientHeight(bounds::Position(height) - frame::ExtraHeight(borderStyle_));
}

void Form::ApplyFixedSize() {
  QWidget* w = d_->widget;
  // A fixed style stays free while maximised so it can take the screen's size.
  if (IsFixed(borderStyle_) && !(w->windowState() & Qt::WindowMaximized))
    w->setFixedSize(w->size());
  else {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void Form::SetBorderStyle(TFormBorderStyle style) {
  // The client size stays; the outer size follows the new frame.
  borderStyle_ = style;
  ApplyWindowFlags();
  ApplyFixedSize();
}

void Form::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ApplyWindowFlags();
}

void Form::SetBorderIcons(int icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void Form::ApplyWindowFlags() {
  // bsDialog offers minimise only when asked and never maximise, tool windows offer neither, and
  // maximise needs bsSizeable.
  Qt::WindowFlags flags = WindowKindFlags(borderStyle_, formStyle_);
  if (borderStyle_ == bsNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!IsToolWindow(borderStyle_) && borderStyle_ != bsDialog) {
      if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if ((borderIcons_ & biMaximize) && borderStyle_ == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    }
    if (borderStyle_ == bsDialog && (borderIcons_ & biMinimize))
      flags |= Qt::WindowMinimizeButtonHint;
  }
  QWidget* w = d_->widget;
  // Left alone when unchanged, because setWindowFlags hides a shown widget; that is why a shown
  // one is shown again below.
  if (w->windowFlags() == flags) return;
  const bool shown = w->isVisible();
  w->setWindowFlags(flags);
  if (shown) w->show();
}

TWindowState Form::WindowState() const {
  // Hidden, the form reports the state it will take when shown.
  if (!Visible()) return pendingState_;
  const Qt::WindowStates state = d_->widget->windowState();
  if (state & Qt::WindowMinimized) return wsMinimized;
  if (state & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void Form::SetWindowState(TWindowState state) {
  // Stored even while visible; hiding replaces it with the widget's own state.
  pendingState_ = state;
  if (!Visible()) return;
  QWidget* w = d_->widget;
  switch (state) {
    case wsMaximized:
      Maximize();
      break;
    case wsMinimized:
      w->showMinimized();
      break;
    case wsNormal:
      RestoreFromMaximized();
      break;
  }
}

void Form::Maximize() {
  QWidget* w = d_->widget;
  // Only the first maximise records the place, so a repeated one cannot overwrite it with the
  // maximised geometry.
  if (!normal_.kept) {
    const QRect place = w->geometry();
    normal_ = {true, place.x(), place.y(), place.width(), place.height()};
  }
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->showMaximized();
}

// A window manager answers a restore later: until then the widget still
// has its maximised size and place, so the size to fix is the one kept, not
// the current one (else the maximised size would become the fixed size).
void Form::RestoreFromMaximized() {
  QWidget* w = d_->widget;
  // Copied before showNormal, because the state change it causes reaches WindowStateChanged, which
  // clears normal_.kept.
  const NormalPlace normal = normal_;
  w->showNormal();
  if (normal.kept) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->setGeometry(normal.left, normal.top, normal.width, normal.height);
  }
  ApplyFixedSize();
}

// Restored in any way (also by the window manager's own button), the kept
// place is spent: the next maximising keeps the place of that time.
void Form::WindowStateChanged() {
  if (!(d_->widget->windowState() & Qt::WindowMaximized)) normal_.kept = false;
}

void Form::SetPosition(TPosition position) { position_ = position; }

void Form::CentreIfWanted() {
  // Only the three centring positions act, and all three centre on the primary screen's available
  // area.
  if (position_ != poScreenCenter && position_ != poDesktopCenter && position_ != poMainFormCenter)
    return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // A form larger than the screen keeps its top left corner on it.
  const QRect area = screen->availableGeometry();
  // E.g. an area 1920 wide and a form 800 wide gives x = area.x() + 560; a form wider than the
  // area gives area.x().
  d_->widget->move(area.x() + std::max(0, (area.width() - Width()) / 2),
                   area.y() + std::max(0, (area.height() - Height()) / 2));
}

void Form::SetVisible(bool visible) {
  QWidget* w = d_->widget;
  // Showing a form already shown un-minimises it and brings it forward, without running OnShow
  // again.
  if (visible == Visible()) {
    if (visible) {
      if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      BringWindowToFront(w);
    }
    return;
  }
  SetVisibleFlag(visible);
  if (visible) {
    if (OnShow) OnShow();
    if (!Visible()) return;  // OnShow hid it again
    CentreIfWanted();
    if (pendingState_ == wsMaximized) {
      Maximize();
    } else if (pendingState_ == wsMinimized) {
      w->showMinimized();
    } else {
      w->show();
    }
    // Becomes the fallback opener for the next modal form.
    LastShownWindow() = w;
    BringWindowToFront(w);
  } else {
    // Kept so the next show restores a maximised form; minimised is not kept, as
    // WindowStateOfWidget reports only maximised or normal.
    pendingState_ = WindowStateOfWidget();
    w->hide();
    // Hiding a modal form ends its loop; ShowModal then finds it hidden and returns mrCancel if no
    // result was set.
    if (auto* fw = WidgetOf(this); fw->modalLoop) fw->modalLoop->quit();
    if (OnHide) OnHide();
  }
}

TWindowState Form::WindowStateOfWidget() const {
  const Qt::WindowStates state = d_->widget->windowState();
  if (state & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void Form::SetModalResult(TModalResult result) {
  modalResult_ = result;
  // Setting mrNone leaves the loop running; any other result quits it, and ShowModal then asks
  // OnCloseQuery.
  if (modal_ && result != mrNone) {
    if (auto* fw = WidgetOf(this); fw && fw->modalLoop) fw->modalLoop->quit();
  }
}

bool Form::CloseQueryAndClose() {
  if (OnCloseQuery && !OnCloseQuery()) return false;
  if (OnClose) OnClose();
  return true;
}

void Form::Close() {
  // Closing a modal form only sets mrCancel; ShowModal's loop runs the close query and hides it.
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQueryAndClose()) return;
  Hide();
  if (App().MainForm() == this) App().Terminate();
}

void Form::HandleCloseBox() {
  detail::Guard([this] { Close(); });
}

TModalResult Form::ShowModal() {
  // Refuses a form already shown or already modal.
  if (Visible() || modal_)
    throw std::runtime_error("表示されているウィンドウはモーダルにできません");
  QWidget* w = d_->widget;
  auto* fw = WidgetOf(this);
  modalResult_ = mrNone;
  modal_ = true;
  // Application-modal and transient for the window it was opened from, so the window manager keeps
  // it above that window.
  w->setWindowModality(Qt::ApplicationModal);
  SetTransientFor(w, OpenerWindow(w));
  ModalWindows().emplace_back(w);
  QEventLoop loop;
  // The widget's previous loop pointer is put back on exit.
  QEventLoop* outerLoop = fw->modalLoop;
  fw->modalLoop = &loop;
  detail::PushLoop(&loop);
  // Its destructor undoes the modal setup on every exit, an exception included: loop popped,
  // modal_ cleared, widget removed from the modal list, and modality and transient parent reset if
  // the form is hidden.
  struct Restore {
    Form* form;
    FormWidget* fw;
    QEventLoop* loop;
    QEventLoop* outer;
    ~Restore() {
      detail::PopLoop(loop);
      fw->modalLoop = outer;
      form->modal_ = false;
      auto& modals = ModalWindows();
      modals.erase(std::remove(modals.begin(), modals.end(), QPointer<QWidget>(fw)), modals.end());
      if (!form->Visible()) {
        fw->setWindowModality(Qt::NonModal);
        SetTransientFor(fw, nullptr);
      }
    }
  } restore{this, fw, &loop, outerLoop};

  // Taken before Show; the script runs once the loop is running, and a form it leaves open without
  // a result is cancelled.
  auto script = detail::TakeModalScript();
  Show();
  if (script) {
    QTimer::singleShot(0, w, [this, s = std::move(*script)] {
      detail::Guard([&] { s(*this); });
      if (modal_ && modalResult_ == mrNone && Visible()) SetModalResult(mrCancel);
    });
  } else if (detail::IsHeadless()) {
    detail::FailUnexpected("modal form \"" + Name() + "\" (" + Caption() +
                           ") shown without a script (ui::testing::PushModalScript)");
  }
  for (;;) {
    // Runs until a result passes OnCloseQuery, the form is hidden or the application ends. E.g. OK
    // sets mrOk, OnCloseQuery returns false, the result goes back to mrNone and the loop runs
    // again.
    if (modalResult_ == mrNone && Visible() && !App().Terminated()) loop.exec();
    if (App().Terminated() || !Visible()) {
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ == mrNone) continue;
    if (OnCloseQuery && !OnCloseQuery()) {
      modalResult_ = mrNone;
      continue;
    }
    if (OnClose) OnClose();
    break;
  }
  // Hidden only after OnClose, so handlers still see the form shown.
  if (Visible()) Hide();
  return modalResult_;
}

namespace {

// Scans in registration order for the first visible, enabled button marked Cancel or Default.
Button* FindButton(const Form& form, bool cancel) {
  for (Component* c : form.Components()) {
    auto* button = dynamic_cast<Button*>(c);
    if (!button || !button->Visible() || !button->Enabled()) continue;
    if (cancel ? button->Cancel() : button->Default()) return button;
  }
  return nullptr;
}

}  // namespace

void Form::ClickCancelButton() {
  if (Button* button = FindButton(*this, true)) button->Click();
}

void Form::PressEscape() {
  if (Button* button = FindButton(*this, true)) {
    button->Click();
  } else if (closesOnEscape_) {
    Close();
  }
}

void Form::ClickDefaultButton() {
  if (Button* button = FindButton(*this, false)) button->Click();
}

}  // namespace ui
