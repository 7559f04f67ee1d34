/*
 * Shows an owner-data list whose rows come from the owner's hooks, in one of two Qt views over one
 * ListModel: a QTreeView for report and small-icon styles, a QListView for list and icon styles.
 * Both sit in a QStackedLayout on a frame widget and share the tree's selection model, so the
 * selection and focused row survive a change of style. OwnerItemView gives both views the same
 * rules: it asks the owner through ListViewAccess to find, allow and accept renames, hears
 * activations, and hints the rows about to be painted. The ListView constructor wires selection,
 * focus and header signals to the owner, and SetViewStyle picks the view that ListViewImpl::Show
 * puts in front.
 */
#include "platform/ui/listview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTreeView>
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/listview_internal.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/quiet_internal.h"

namespace ui {

using detail::Column;
using detail::Guard;
using detail::ListFlow;
using detail::ListModel;
using detail::ListTree;
using detail::OwnerView;
using detail::Q;
using detail::QAlign;
using detail::RenameDelegate;
using detail::ReportFocus;
using detail::ReportSelection;
using detail::RunQuietly;
using detail::S;
using Access = detail::ListViewAccess;

namespace detail {

// The owner-data rules of both views: the owner finds, renames and hears
// every mouse, focus and activation event, whatever lays the rows out.
template <class Base>
class OwnerItemView : public Hooked<Base>, public OwnerView {
 public:
  using View = QAbstractItemView;

  // Edits start on a click on a selected row or on the edit key; everything else goes through edit
  // below. Tracking is set on the viewport too, since mouse moves with no button held arrive
  // there.
  OwnerItemView(ListView* control, ListModel* model, RenameDelegate* delegate)
      : Hooked<Base>(control), model_(model) {
    this->setModel(model);
    this->setSelectionBehavior(View::SelectRows);
    this->setEditTriggers(View::SelectedClicked | View::EditKeyPressed);
    // The delegate is made without a parent, so the view takes it and deletes it with itself.
    delegate->setParent(this);
    this->setItemDelegate(delegate);
    this->setMouseTracking(true);
    this->viewport()->setMouseTracking(true);
    QObject::connect(this, &View::activated, this,
                     [this](const QModelIndex& index) { Activated(index); });
  }

  QAbstractItemView* Widget() override { return this; }
  ListView* ListOwner() const override { return static_cast<ListView*>(this->LiveOwner()); }
  Qt::MouseButtons HeldButtons() const override { return Hooked<Base>::HeldButtons(); }
  void ForgetHeldButtons() override { Hooked<Base>::ForgetHeldButtons(); }

  // EditKeyPressed is one of the enabled triggers, so the request still passes the read-only,
  // one-editor and CanEdit checks in edit.
  bool OpenEditor(int row) override {
    return edit(model_->index(row, 0), View::EditKeyPressed, nullptr);
  }

  // Reverting makes closeEditor skip the owner's Edited hook, so no rename is reported; editingRow
  // is cleared even when no editor widget is found for the row.
  void CancelEditor() override {
    if (editingRow < 0) return;
    if (QWidget* editor = this->indexWidget(model_->index(editingRow, 0))) {
      closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    editingRow = -1;
  }

  // Resets the view's own press handling, so the press that began an owner-run drag no longer
  // drives selection or auto scrolling.
  void EndPress() override {
    this->setState(View::NoState);
    this->stopAutoScroll();
  }

 protected:
  // The drag is the owner's: a press on a selected row keeps the selection.
  void startDrag(Qt::DropActions) override {}

  void paintEvent(QPaintEvent* e) override {
    // The owner hears which rows are coming before the base class paints them.
    HintVisibleRows();
    Base::paintEvent(e);
  }

  // The owner finds the row (owner data: the view has no texts to search).
  void keyboardSearch(const QString& text) override {
    ListView* const owner = ListOwner();
    if (!owner) return;
    const int count = model_->rowCount();
    // Each call appends typed text; typing again within the keyboard input interval extends the
    // search. Example: "a" then "b" quickly searches "ab" from the focused row, so a row that
    // matched "a" can still match "ab"; a pause restarts with "b" below the focused row.
    if (text.isEmpty() || count == 0) return;
    const bool fresh =
        !searchTimer_.isValid() || searchTimer_.elapsed() > QApplication::keyboardInputInterval();
    search_ = fresh ? text : search_ + text;
    searchTimer_.start();
    const QModelIndex currentIndex = this->currentIndex();
    const int current = currentIndex.isValid() ? currentIndex.row() : -1;
    // A new search starts below the focused row, a longer one at it.
    int start = fresh ? current + 1 : std::max(current, 0);
    // With the last row focused a new search starts over at row 0; the owner is asked to wrap past
    // the end.
    if (start >= count) start = 0;
    int found = -1;
    // The owner's handler may destroy the view, so nothing is touched after it unless the view
    // still exists.
    QPointer<View> self(this);
    Guard([&] { found = Access::DataFind(*owner, ifPartialString, S(search_), start, true); });
    // A row outside the model's count is ignored rather than selected.
    if (!self || found < 0 || found >= count) return;
    const QModelIndex index = model_->index(found, 0);
    this->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    this->scrollTo(index);
  }

  bool edit(const QModelIndex& index, View::EditTrigger trigger, QEvent* event) override {
    ListView* const owner = ListOwner();
    // Calls with no trigger, an invalid index or no live owner are left to the base class.
    if (trigger == View::NoEditTriggers || !index.isValid() || !owner) {
      return Base::edit(index, trigger, event);
    }
    if (trigger != View::AllEditTriggers && !(this->editTriggers() & trigger)) return false;
    // One editor at a time, and none on a read-only control.
    if (owner->ReadOnly() || editingRow >= 0) return false;
    const QModelIndex caption = index.sibling(index.row(), 0);
    // A click on a selected row comes back here after the double-click
    // time, with AllEditTriggers; the owner decides then.
    if (trigger != View::SelectedClicked) {
      bool allowed = false;
      QPointer<View> self(this);
      Guard([&] { allowed = Access::CanEdit(*owner, caption.row()); });
      if (!self || !allowed) return false;
      // The row is set before the base opens the editor, so IsEditing is already true while it
      // opens.
      editingRow = caption.row();
    }
    const bool opened = Base::edit(caption, trigger, event);
    // Only a row set above is cleared on failure.
    if (!opened && trigger != View::SelectedClicked) editingRow = -1;
    return opened;
  }

  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // Guards against a nested close from the base class or from the owner's handler.
    if (closing_) return;
    closing_ = true;
    const int row = editingRow;
    // Cleared before the owner is asked, so IsEditing reads false inside OnEdited.
    editingRow = -1;
    ListView* const owner = ListOwner();
    auto* line = qobject_cast<QLineEdit*>(editor);
    QPointer<View> self(this);
    if (owner && row >= 0 && line && hint != QAbstractItemDelegate::RevertModelCache) {
      std::string text = S(line->text());
      bool accepted = false;
      Guard([&] { accepted = Access::Edited(*owner, row, text); });
      if (!self) return;
      // An accepted rename makes the model ask the owner again for that row's caption.
      if (accepted) model_->Forget(row, row);
    }
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem) {
      // Tab from an editor ends the edit on this row instead of opening the next row's editor.
      hint = QAbstractItemDelegate::SubmitModelCache;
    }
    Base::closeEditor(editor, hint);
    // If the view was destroyed during the close, its members are left alone.
    if (self) closing_ = false;
  }

  // Client points are the control's: the frame that holds both views.
  QPoint ClientPoint(const QMouseEvent* e) const override {
    return ToClient(e->position().toPoint());
  }

  // An activation by the mouse gives the point of the double click.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // The base class emits activated from inside this call, so Activated sees fromMouse_ set and
    // the double-click point.
    QPointer<View> self(this);
    lastDoubleClick_ = ClientPoint(e);
    fromMouse_ = true;
    Hooked<Base>::mouseDoubleClickEvent(e);
    if (self) fromMouse_ = false;
  }

  // Shared by both views; the frame is its parent.
  ListModel* model_;

 private:
  // Reports the row and column; a keyboard activation gives the top-left of the item's rectangle,
  // mapped to the frame, in place of a mouse point.
  void Activated(const QModelIndex& index) {
    ListView* const owner = ListOwner();
    if (!owner || !index.isValid()) return;
    TItemActivate activate;
    activate.Index = index.row();
    activate.SubItem = index.column();
    QPoint p = lastDoubleClick_;
    if (!fromMouse_) p = ToClient(this->visualRect(index).topLeft());
    activate.X = p.x();
    activate.Y = p.y();
    activate.Shift = detail::ShiftOf(QGuiApplication::keyboardModifiers(), Qt::NoButton);
    Guard([&] { Access::ItemActivate(*owner, activate); });
  }

  QPoint ToClient(QPoint inViewport) const {
    // The stacked layout makes the frame each view's parent; with no parent the point stays in
    // viewport coordinates.
    QWidget* frame = this->parentWidget();
    return frame ? this->viewport()->mapTo(frame, inViewport) : inViewport;
  }

  // The rows about to be painted, so that the owner can prepare them.
  void HintVisibleRows() {
    ListView* const owner = ListOwner();
    // The owner is asked only when the range changed or the model marked the last hint stale.
    // Example: scrolling from rows 0..19 to 10..29 hints 10, 29 once; repainting at 10..29 asks
    // nothing.
    if (!owner || model_->rowCount() == 0) return;
    int first = -1, last = -1;
    if (!VisibleRows(first, last)) return;
    if (!model_->hintStale && first == hintFirst_ && last == hintLast_) return;
    model_->hintStale = false;
    hintFirst_ = first;
    hintLast_ = last;
    RunQuietly([&] { Access::DataHint(*owner, first, last); });
  }

  // The text typed so far in the current search.
  QString search_;
  QElapsedTimer searchTimer_;
  bool closing_ = false;
  bool fromMouse_ = false;
  QPoint lastDoubleClick_;
  // The last range hinted, to skip repeats.
  int hintFirst_ = -1;
  int hintLast_ = -1;
};

// Report and small-icon styles: rows top to bottom, the columns in report
// style.
class ListTree final : public OwnerItemView<QTreeView> {
 public:
  // No branch decoration or expanding: the rows are a flat list. Uniform heights let the tree lay
  // out many rows without asking the owner for each. Header clicks feed ColumnClick; resizing
  // feeds the stored widths.
  ListTree(ListView* owner, ListModel* model)
      : OwnerItemView(owner, model, new RenameDelegate(nullptr, owner)) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setDragEnabled(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
  }

 public:
  // Probes one pixel inside the top and bottom of the viewport. When the bottom probe misses, as
  // with 5 rows in a tall viewport, the last row of the model is the last visible: first 0, last
  // 4.
  bool VisibleRows(int& first, int& last) const override {
    first = indexAt(QPoint(1, 1)).row();
    if (first < 0) return false;
    last = indexAt(QPoint(1, viewport()->height() - 1)).row();
    if (last < 0) last = model_->rowCount() - 1;
    return true;
  }
};

// List and icon styles: names that flow top to bottom in columns, or icons
// left to right in rows with the names under them. Every cell has one size,
// so that the layout of many rows asks the owner for none of them.
class ListFlow final : public OwnerItemView<QListView> {
 public:
  ListFlow(ListView* owner, ListModel* model)
      : OwnerItemView(owner, model, new RenameDelegate(nullptr, owner)),
        delegate_(static_cast<RenameDelegate*>(itemDelegate())) {
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
  }

  // Called before the flow view is shown in list or icon style; the cell size set on the delegate
  // is what VisibleRows steps by.
  void Arrange(TViewStyle style) {
    const bool icons = style == vsIcon;
    setViewMode(icons ? IconMode : ListMode);
    // Icon mode moves items about by default; here they stay in order and
    // a drag is the owner's.
    setMovement(Static);
    setFlow(icons ? LeftToRight : TopToBottom);
    setWrapping(true);
    setResizeMode(Adjust);
    setWordWrap(icons);
    setSpacing(icons ? 4 : 1);
    setDragEnabled(true);
    viewport()->setAcceptDrops(false);
    // Icon style uses 32-pixel icons, list style 16.
    const int px = icons ? 32 : 16;
    setIconSize(QSize(px, px));
    delegate_->cell = CellSize(icons, px);
  }

 public:
  // Scans at half-cell steps from the top-left until a point hits an item, since spacing can leave
  // gaps. The last row is an upper bound: a 200x100 viewport with 100x20 cells gives across 4 and
  // down 7, so from row 0 the last is min(count - 1, 27).
  bool VisibleRows(int& first, int& last) const override {
    const QSize cell = delegate_->cell + QSize(spacing(), spacing());
    if (cell.width() <= 0 || cell.height() <= 0) return false;
    const QRect area = viewport()->rect();
    first = -1;
    for (int y = area.top() + 1; y < area.bottom() && first < 0;
         y += std::max(1, cell.height() / 2)) {
      for (int x = area.left() + 1; x < area.right() && first < 0;
           x += std::max(1, cell.width() / 2)) {
        first = indexAt(QPoint(x, y)).row();
      }
    }
    if (first < 0) return false;
    // Every cell that the viewport may show, at most.
    const int across = area.width() / cell.width() + 2;
    const int down = area.height() / cell.height() + 2;
    last = std::min(model_->rowCount() - 1, first + across * down - 1);
    return true;
  }

 private:
  // A list cell holds a small icon and about two dozen characters; an icon
  // cell a large icon over two lines of text.
  QSize CellSize(bool icons, int px) const {
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // Example with 16-pixel line height and 7-pixel average character width: an icon cell at 32
    // pixels is max(76, 84) = 84 wide and 32 + 8 + 32 = 72 high; a list cell at 16 pixels is 16 +
    // 8 + 168 = 192 wide and max(16, 16) + 4 = 20 high.
    if (icons) return {std::max(px * 2 + 12, metrics.averageCharWidth() * 12), px + 8 + 2 * line};
    return {px + 8 + metrics.averageCharWidth() * 24, std::max(px, line) + 4};
  }

  // Owned by the view, as its item delegate.
  RenameDelegate* delegate_;
};

bool ListViewImpl::TreeShown() const { return shown == tree; }

QHeaderView* ListViewImpl::Header() const { return tree->header(); }

QItemSelectionModel* ListViewImpl::Selection() const { return tree->selectionModel(); }

// The old view's top row and focus are read before the switch, since both belong to it. Its editor
// is dropped and its held buttons forgotten, so neither carries over to the view now hidden.
void ListViewImpl::Show(OwnerView* view) {
  if (view == shown) return;
  QAbstractItemView* before = Shown();
  const bool hadFocus = before->hasFocus();
  const QModelIndex top = model->index(shown->TopRow(), 0);
  shown->CancelEditor();
  shown->ForgetHeldButtons();
  shown = view;
  QAbstractItemView* after = Shown();
  stack->setCurrentWidget(after);
  // Focusing the control goes to whichever view is in front.
  frame->setFocusProxy(after);
  if (hadFocus) after->setFocus(Qt::OtherFocusReason);
  const QModelIndex current = Selection()->currentIndex();
  if (current.isValid()) {
    after->scrollTo(current);
  } else if (top.isValid()) {
    after->scrollTo(top, QAbstractItemView::PositionAtTop);
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// ListView

namespace {

// The control's widget: the two views lie in it.
struct ListFrame : QWidget, detail::ControlWidget {
  explicit ListFrame(Control* owner) : ControlWidget(owner, this) {}
};

}  // namespace

// The order matters: the model needs the frame as parent, both views need the model, and the flow
// view's selection model is swapped for the tree's before either is shown.
ListView::ListView(Control* parent, std::string name)
    : Control(parent, std::move(name), nullptr), v_(std::make_unique<detail::ListViewImpl>()) {
  auto* frame = new ListFrame(this);
  v_->frame = frame;
  v_->stack = new QStackedLayout(frame);
  v_->stack->setContentsMargins(0, 0, 0, 0);
  ListModel* model = new ListModel(this);
  v_->model = model;
  model->setParent(frame);
  v_->tree = new ListTree(this, model);
  v_->flow = new ListFlow(this, model);
  // One selection for both views: a change of style keeps it.
  QItemSelectionModel* flowOwn = v_->flow->selectionModel();
  v_->flow->setSelectionModel(v_->tree->selectionModel());
  // setSelectionModel does not delete the model it replaces, so the flow view's own is deleted
  // here.
  delete flowOwn;
  v_->stack->addWidget(v_->tree);
  v_->stack->addWidget(v_->flow);
  v_->shown = v_->tree;
  frame->setFocusProxy(v_->tree);
  detail::ListViewImpl* impl = v_.get();
  // Repaints whichever view is in front at the time of the call.
  model->repaint = [impl] { impl->Shown()->viewport()->update(); };
  ListTree* tree = v_->tree;
  // The model is the connection's context, so it ends with the model; the owner check skips
  // reports once the destructor has cleared it.
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, model,
                   [this, model](const QItemSelection& selected, const QItemSelection& deselected) {
                     if (model->owner) ReportSelection(*this, *model, selected, deselected);
                   });
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, model,
                   [this, model](const QModelIndex& current, const QModelIndex& previous) {
                     if (model->owner) ReportFocus(*this, *model, current, previous);
                   });
  // Header clicks reach the owner only while the control is live.
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this, tree](int column) {
    if (tree->ListOwner()) Guard([&] { ColumnClick(column); });
  });
  QObject::connect(tree->header(), &QHeaderView::sectionResized, tree,
                   [this, tree](int column, int, int width) {
                     if (!tree->ListOwner()) return;
                     auto& columns = v_->model->columns;
                     // Outside report style the last section stretches, and those resizes must not
                     // overwrite the stored widths.
                     if (viewStyle_ == vsReport && column < static_cast<int>(columns.size())) {
                       columns[static_cast<std::size_t>(column)].width = width;
                     }
                   });
  // Attaches the frame to the control; the other controls' defaults follow.
  d_->releaseClick = detail::ControlImpl::ReleaseClick::Anywhere;
  d_->Attach(frame);
  SetColor(clWindow);
  SetMultiSelect(false);
  // Switches from the tree shown above to the flow view in icon style.
  SetViewStyle(vsIcon);
  SetBounds(0, 0, 250, 150);
}

ListView::~ListView() {
  // Cleared first, so selection and focus signals raised while the widgets go are not reported.
  v_->model->owner = nullptr;
  DestroyWidget();
}

// ---- columns

int ListView::AddColumn(std::string caption, int width, TAlignment alignment) {
  // A column past the first stays hidden until the style is report.
  v_->model->InsertColumn({Q(caption), width, alignment});
  const int column = ColumnCount() - 1;
  v_->tree->setColumnWidth(column, width);
  v_->tree->setColumnHidden(column, column > 0 && viewStyle_ != vsReport);
  return column;
}

int ListView::ColumnCount() const { return static_cast<int>(v_->model->columns.size()); }

std::string ListView::ColumnCaption(int column) const {
  return S(v_->model->ColumnAt(column).caption);
}

int ListView::ColumnWidth(int column) const { return v_->model->ColumnAt(column).width; }

void ListView::SetColumnWidth(int column, int width) {
  // Out-of-range columns are ignored and negative widths become 0; the tree is resized only in
  // report style, the stored width serving the others later.
  if (column < 0 || column >= ColumnCount()) return;
  v_->model->columns[static_cast<std::size_t>(column)].width = std::max(0, width);
  if (viewStyle_ == vsReport) v_->tree->setColumnWidth(column, std::max(0, width));
}

TAlignment ListView::ColumnAlignment(int column) const {
  return v_->model->ColumnAt(column).alignment;
}

// ---- appearance

void ListView::SetViewStyle(TViewStyle style) {
  // Outside report only the first column shows; in report the stored widths are applied again,
  // since stretching may have changed the sections.
  viewStyle_ = style;
  ListTree* tree = v_->tree;
  const bool report = style == vsReport;
  tree->setHeaderHidden(!report);
  // Outside report style the caption takes the whole width.
  tree->header()->setStretchLastSection(!report);
  for (int column = 1; column < ColumnCount(); ++column) tree->setColumnHidden(column, !report);
  if (report) {
    for (int column = 0; column < ColumnCount(); ++column) {
      tree->setColumnWidth(column, ColumnWidth(column));
    }
  }
  // The tree uses 16-pixel icons in both of its styles.
  tree->setIconSize(QSize(16, 16));
  const bool flows = style == vsList || style == vsIcon;
  if (flows) v_->flow->Arrange(style);
  v_->Show(flows ? static_cast<OwnerView*>(v_->flow) : v_->tree);
  // Every row is asked of the owner again in the new style.
  v_->model->ForgetAll();
}

// Extended selection allows ranges with Shift and single rows toggled with Ctrl; both views get
// the same mode.
void ListView::SetMultiSelect(bool value) {
  multiSelect_ = value;
  const auto mode =
      value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  v_->tree->setSelectionMode(mode);
  v_->flow->setSelectionMode(mode);
}

// Read by CanEdit and edit at the next request; an open editor stays open.
void ListView::SetReadOnly(bool value) { readOnly_ = value; }

void ListView::SetSmallImages(ImageList* images) {
  smallImages_ = images;
  // Rows cached with the old images are asked of the owner again.
  v_->model->ForgetAll();
}

void ListView::SetLargeImages(ImageList* images) {
  largeImages_ = images;
  v_->model->ForgetAll();
}

// ---- hooks

void ListView::Data(TListItem& item) {
  if (OnData) OnData(item);
}

void ListView::DataHint(int first, int last) {
  if (OnDataHint) OnDataHint(first, last);
}

// -1 when there is no handler or the handler leaves the index alone.
int ListView::DataFind(TItemFind find, const std::string& text, int start, bool wrap) {
  int index = -1;
  if (OnDataFind) OnDataFind(find, text, start, wrap, index);
  return index;
}

// Finding by data always reports no row here.
int ListView::DataFind(const void*, int) { return -1; }

void ListView::DataStateChange(int first, int last, unsigned oldState, unsigned newState) {
  if (OnDataStateChange) OnDataStateChange(first, last, oldState, newState);
}

void ListView::ItemChange(int index, unsigned oldState, unsigned newState) {
  if (OnItemChange) OnItemChange(index, oldState, newState);
}

void ListView::ColumnClick(int column) {
  if (OnColumnClick) OnColumnClick(column);
}

void ListView::ItemActivate(const TItemActivate& activate) {
  if (OnItemActivate) OnItemActivate(activate);
}

bool ListView::CanEdit(int index) {
  // Editing is allowed unless the control is read-only; OnEditing may turn that either way.
  bool allow = !readOnly_;
  if (OnEditing) OnEditing(index, allow);
  return allow;
}

bool ListView::Edited(int index, std::string& text) {
  // A rename is accepted unless OnEdited refuses it.
  bool accept = true;
  if (OnEdited) OnEdited(index, text, accept);
  return accept;
}

void ListView::EditKeyPress(char32_t& key) {
  if (OnEditKeyPress) OnEditKeyPress(key);
}

void ListView::GetSubItemImage(TListItem& item, int subItem, int& imageIndex) {
  if (OnGetSubItemImage) OnGetSubItemImage(item, subItem, imageIndex);
}

bool ListView::IsMouseButtonDown(TMouseButton button) const {
  // The buttons of the mouse event in hand are the live state: Qt reports
  // logical buttons, already exchanged when the mouse is set left-handed.
  const Qt::MouseButtons buttons = v_->shown->HeldButtons();
  // Any button other than right and middle is checked as the left button.
  switch (button) {
    case mbRight:
      return buttons & Qt::RightButton;
    case mbMiddle:
      return buttons & Qt::MiddleButton;
    default:
      return buttons & Qt::LeftButton;
  }
}

int ListView::DoDragDrop(std::shared_ptr<DragSource> source, int okEffects) {
  // The control may be destroyed during the drag, so its view is touched afterwards only if the
  // frame still exists.
  QPointer<QWidget> frame(v_->frame);
  OwnerView* view = v_->shown;
  const int effect = ui::DoDragDrop(*this, std::move(source), okEffects);
  if (frame) {
    // The view no longer acts on the press that began the drag.
    view->EndPress();
    view->ForgetHeldButtons();
  }
  return effect;
}

}  // namespace ui
