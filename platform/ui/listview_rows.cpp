/*
 * Keeps the list view's per-row state on the selection model that both views share: the focused
 * row is its current index, a selected row a selected range. Between BeginUpdate and EndUpdate,
 * selection set by code goes into ListViewImpl::pending and is applied and reported in runs when
 * the outermost EndUpdate runs. Changes made by code block the selection model's signals and
 * report themselves; the user's own changes arrive through ReportSelection and ReportFocus. A run
 * of one row is reported by ItemChange, with the focus bit kept in both states, and a longer run
 * by DataStateChange.
 */
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/ui/listview.h"
#include "platform/ui/listview_internal.h"
#include "platform/ui/qt_internal.h"

// The list view's rows: their state, the selection, the updates batched
// between BeginUpdate and EndUpdate, and how selection changes are reported.

namespace ui {

using detail::Guard;
using detail::ListModel;
using Access = detail::ListViewAccess;

namespace {

// Contiguous runs of rows (first, last), sorted and merged.
using Runs = std::vector<std::pair<int, int>>;

// Sorts, then joins runs that overlap or touch. Example: (5,6), (1,2), (3,3) sort to (1,2), (3,3),
// (5,6) and merge to (1,3), (5,6).
Runs Merge(Runs runs) {
  std::sort(runs.begin(), runs.end());
  Runs merged;
  for (const auto& run : runs) {
    if (!merged.empty() && run.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, run.second);
    } else {
      merged.push_back(run);
    }
  }
  return merged;
}

// Only the rows of each range count; its columns are ignored.
Runs RunsOf(const QItemSelection& selection) {
  Runs runs;
  for (const QItemSelectionRange& range : selection) runs.emplace_back(range.top(), range.bottom());
  return Merge(std::move(runs));
}

}  // namespace

namespace detail {

// The user's own selection changes, as the Windows list view reports them.
void ReportSelection(ListView& view, ListModel& model, const QItemSelection& selected,
                     const QItemSelection& deselected) {
  // The owner's handler may destroy the control, so each run checks that the model and its owner
  // still exist before reporting.
  QPointer<ListModel> self(&model);
  const int current = view.ItemFocused();
  const auto report = [&](const Runs& runs, unsigned from, unsigned to) {
    for (const auto& [first, last] : runs) {
      if (!self || !self->owner) return;
      if (first == last) {
        const unsigned focus = first == current ? isFocused : 0;
        Guard([&] { Access::ItemChange(view, first, from | focus, to | focus); });
      } else {
        Guard([&] { Access::DataStateChange(view, first, last, from, to); });
      }
    }
  };
  // Deselections are reported before selections.
  report(RunsOf(deselected), isSelected, 0);
  report(RunsOf(selected), 0, isSelected);
}

void ReportFocus(ListView& view, ListModel& model, const QModelIndex& current,
                 const QModelIndex& previous) {
  QPointer<ListModel> self(&model);
  // A change of column in the same row is not a change of focus; the old row is told it lost focus
  // before the new row is told it gained it.
  if (previous.isValid() && previous.row() != current.row()) {
    const unsigned state = view.ItemState(previous.row()) & isSelected;
    Guard([&] { Access::ItemChange(view, previous.row(), state | isFocused, state); });
  }
  if (self && self->owner && current.isValid() && previous.row() != current.row()) {
    const unsigned state = view.ItemState(current.row()) & isSelected;
    Guard([&] { Access::ItemChange(view, current.row(), state, state | isFocused); });
  }
}

}  // namespace detail

// ---- rows

int ListView::ItemCount() const { return v_->model->rowCount(); }

void ListView::SetItemCount(int count) {
  // Pending states are sized to the old count, so they are dropped with it.
  v_->pending.clear();
  // The reset drops an open editor without closing it.
  v_->shown->editingRow = -1;
  v_->model->SetCount(count);
}

unsigned ListView::ItemState(int index) const {
  if (index < 0 || index >= ItemCount()) return 0;
  unsigned state = v_->CurrentRow() == index ? isFocused : 0;
  const std::size_t at = static_cast<std::size_t>(index);
  // Inside an update a pending state overrides the selection model. Example: with row 3 selected
  // and pending[3] == 0, row 3 reads as not selected.
  const bool selected = at < v_->pending.size() && v_->pending[at] >= 0 ? v_->pending[at] == 1
                                                                        : v_->RowSelected(index);
  if (selected) state |= isSelected;
  return state;
}

void ListView::SetItemState(int index, unsigned state, unsigned mask) {
  const int count = ItemCount();
  // Index -1 stands for every row; other out-of-range indexes are ignored.
  if (index < -1 || index >= count) return;
  QItemSelectionModel* selection = v_->Selection();
  if (index == -1) {
    // Acts at once even inside an update, dropping pending states, and reports one ItemChange for
    // row -1 from the masked opposite state to the new one, whether or not rows changed. Example:
    // SelectAll reports (-1, isSelected, 0 to isSelected).
    v_->pending.clear();
    {
      const QSignalBlocker quiet(selection);
      if (mask & isSelected) {
        if ((state & isSelected) && count > 0) {
          selection->select(v_->RowsSelection(0, count - 1), QItemSelectionModel::ClearAndSelect);
        } else {
          selection->clearSelection();
        }
      }
      if ((mask & isFocused) && !(state & isFocused)) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      }
    }
    v_->Shown()->viewport()->update();
    ItemChange(-1, ~state & mask, state & mask);
    return;
  }
  // Inside an update a selection is reported by EndUpdate, with its run.
  const unsigned before = Updating() ? CommittedState(index) : ItemState(index);
  if (mask & isSelected) {
    const bool select = state & isSelected;
    if (Updating()) {
      // Pending states are made on first use, one per row, all untouched.
      if (v_->pending.empty()) v_->pending.assign(static_cast<std::size_t>(count), -1);
      v_->pending[static_cast<std::size_t>(index)] = select ? 1 : 0;
    } else {
      const QSignalBlocker quiet(selection);
      selection->select(v_->RowsSelection(index, index),
                        select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
  }
  int previousFocus = -1;
  // Focus moves only when its bit changes; NoUpdate moves the current index without changing the
  // selection.
  if ((mask & isFocused) && bool(state & isFocused) != bool(before & isFocused)) {
    previousFocus = v_->CurrentRow();
    const QSignalBlocker quiet(selection);
    selection->setCurrentIndex(state & isFocused ? v_->model->index(index, 0) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
  }
  v_->Shown()->viewport()->update();
  // The row that lost focus is reported before the row that gained it.
  if (previousFocus >= 0 && previousFocus != index) {
    const unsigned other = CommittedState(previousFocus);
    ItemChange(previousFocus, other | isFocused, other);
  }
  const unsigned after = Updating() ? CommittedState(index) : ItemState(index);
  if (after != before) ItemChange(index, before, after);
}

// Ignores pending states; the index is not range-checked here.
unsigned ListView::CommittedState(int index) const {
  unsigned state = v_->CurrentRow() == index ? isFocused : 0;
  if (v_->RowSelected(index)) state |= isSelected;
  return state;
}

int ListView::SelCount() const {
  int count = 0;
  // Runs are merged, so overlapping ranges count each row once.
  for (const auto& [first, last] : RunsOf(v_->Selection()->selection())) count += last - first + 1;
  return count;
}

int ListView::ItemFocused() const { return v_->CurrentRow(); }

void ListView::MakeVisible(int index) {
  if (index >= 0 && index < ItemCount()) v_->Shown()->scrollTo(v_->model->index(index, 0));
}

int ListView::GetItemAt(int x, int y) const {
  QWidget* viewport = v_->Shown()->viewport();
  const QPoint p = viewport->mapFrom(v_->frame, QPoint(x, y));
  if (!viewport->rect().contains(p)) return -1;
  const QModelIndex index = v_->Shown()->indexAt(p);
  return index.isValid() ? index.row() : -1;
}

int ListView::TopItem() const { return v_->shown->TopRow(); }

void ListView::UpdateItems(int first, int last) { v_->model->Forget(first, last); }

void ListView::BeginUpdate() {
  // Calls nest; only the outermost pair stops and restarts painting.
  if (updateCount_++ == 0) v_->frame->setUpdatesEnabled(false);
}

void ListView::EndUpdate() {
  // An EndUpdate with no BeginUpdate is ignored.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  std::vector<signed char> pending;
  pending.swap(v_->pending);
  Runs selectRuns, deselectRuns;
  if (!pending.empty()) {
    // The rows whose state really changes, in runs of one new state.
    std::vector<char> was(pending.size(), 0);
    for (const auto& [first, last] : RunsOf(v_->Selection()->selection())) {
      for (int row = first; row <= last && row < static_cast<int>(was.size()); ++row) {
        was[static_cast<std::size_t>(row)] = 1;
      }
    }
    for (std::size_t row = 0; row < pending.size(); ++row) {
      if (pending[row] < 0 || pending[row] == was[row]) continue;
      Runs& runs = pending[row] ? selectRuns : deselectRuns;
      const int r = static_cast<int>(row);
      if (!runs.empty() && runs.back().second == r - 1) {
        runs.back().second = r;
      } else {
        runs.emplace_back(r, r);
      }
    }
    QItemSelection select, deselect;
    for (const auto& [first, last] : selectRuns)
      select.merge(v_->RowsSelection(first, last), QItemSelectionModel::Select);
    for (const auto& [first, last] : deselectRuns)
      deselect.merge(v_->RowsSelection(first, last), QItemSelectionModel::Select);
    const QSignalBlocker quiet(v_->Selection());
    if (!deselect.isEmpty()) v_->Selection()->select(deselect, QItemSelectionModel::Deselect);
    if (!select.isEmpty()) v_->Selection()->select(select, QItemSelectionModel::Select);
  }
  // Every row is asked of the owner again once painting resumes.
  v_->model->ForgetAll();
  v_->frame->setUpdatesEnabled(true);
  v_->Shown()->viewport()->update();
  // Reports come after the selection is applied, deselections first, as ReportSelection orders
  // them.
  const int focus = ItemFocused();
  const auto report = [&](const Runs& runs, unsigned from, unsigned to) {
    for (const auto& [first, last] : runs) {
      if (first == last) {
        const unsigned f = first == focus ? isFocused : 0;
        ItemChange(first, from | f, to | f);
      } else {
        DataStateChange(first, last, from, to);
      }
    }
  };
  report(deselectRuns, isSelected, 0);
  report(selectRuns, 0, isSelected);
}

// Both go through row -1, so they act at once even inside an update.
void ListView::SelectAll() { SetItemState(-1, isSelected, isSelected); }

void ListView::ClearSelection() { SetItemState(-1, 0, isSelected); }

void ListView::EditCaption(int index) {
  if (index < 0 || index >= ItemCount()) return;
  // The view is focused before the editor opens.
  v_->Shown()->setFocus();
  v_->shown->OpenEditor(index);
}

int ListView::FindData(const void* data, int start) {
  int found = -1;
  Guard([&] { found = DataFind(data, start); });
  // A row outside the current count is reported as not found.
  return found >= 0 && found < ItemCount() ? found : -1;
}

// Reads the view in front; the other view's editor is cancelled on a switch.
bool ListView::IsEditing() const { return v_->shown->editingRow >= 0; }

}  // namespace ui
