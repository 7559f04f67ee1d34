/*
 * Shows the members of the linked archive control's list in a virtual list view. The row count is
 * taken from the control, and Data fills each row on demand from its TArchiveItem. Selection and
 * focus changes from the view are copied onto the members. While a range is being changed,
 * bulkSelecting_ silences the per-member notices, and one SelectionChanged is raised at the end.
 * destroying_ and windowGone_ stop any work on rows once the window is going. Column clicks sort
 * the list, and an in-place edit renames the member.
 */
#include "archive/ArchiveListView.h"

#include <algorithm>
#include <cstring>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchivePlatform.h"
#include "platform/files/files.h"
#include "platform/text/format.h"
#include "platform/text/text.h"
#include "platform/ui/application.h"

namespace archive {

namespace {

// The columns are the caption plus seven sub-items, in the order Data fills them: date, size,
// ratio, compressed size, folder, type and attributes.
constexpr int kColumnCount = 8;
constexpr int kFolderSubItem = 4;
constexpr char kDateFormat[] = "ddddd t";
constexpr char kSizeFormat[] = "#,##0";
constexpr char kRatioFormat[] = "##0";
// What a rename can never hold.
constexpr std::string_view kForbiddenNameChars = "\\/:*?\"<>|";

// Kilobytes, rounded up, at least 1.
std::string SizeText(std::uint64_t size) {
  // Rounds up and never shows less than 1. For example, 0 bytes gives 1KB, 1024 gives 1KB and 1025
  // gives 2KB.
  const std::uint64_t kb = std::max<std::uint64_t>(1, size / 1024 + (size % 1024 != 0 ? 1 : 0));
  return platform::text::FormatFloat(kSizeFormat, static_cast<double>(kb)) + "KB";
}

// ratio is in tenths of a percent. For a ratio of 250, Direct shows 25% and Inverted shows 100 -
// 25 = 75%.
std::string RatioText(TArchiveType type, std::uint16_t ratio) {
  switch (ArchiveFormatOf(type).ratio) {
    case TRatioDisplay::Inverted:
      return platform::text::FormatFloat(kRatioFormat, 100.0 - ratio / 10.0) + "%";
    case TRatioDisplay::Direct:
      return platform::text::FormatFloat(kRatioFormat, ratio / 10.0) + "%";
    case TRatioDisplay::NoRatio:
      break;
  }
  return "-%";
}

std::string CompressedSizeText(TArchiveType type, std::uint64_t size) {
  return ArchiveFormatOf(type).showsCompressedSize ? SizeText(size) : std::string("-KB");
}

std::string AttributeText(const INDIVIDUALINFO& info) {
  // szAttribute may fill its array with no terminator, so strnlen bounds the read.
  return platform::text::Cp932ToUtf8(
      std::string_view(info.szAttribute, strnlen(info.szAttribute, sizeof info.szAttribute)));
}

// Runs BeginUpdate now and EndUpdate on every way out.
class UpdateScope {
 public:
  explicit UpdateScope(ui::ListView& view) : view_(view) { view_.BeginUpdate(); }
  ~UpdateScope() { view_.EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  ui::ListView& view_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Life

TArchiveListView::TArchiveListView(ui::Control* parent, std::string name)
    : ui::ListView(parent, std::move(name)) {
  SetMultiSelect(true);
  ui::ListView::SetViewStyle(ui::vsList);
  // Every column starts at one seventh of the view's width, with the three numeric columns
  // right-justified.
  const int width = Width() / 7;
  for (int column = 0; column < kColumnCount; ++column) {
    const bool right = column >= 2 && column <= 4;
    AddColumn(ColumnTitles[column], width, right ? ui::taRightJustify : ui::taLeftJustify);
  }
  const std::string programFolder = platform::files::ExtractFilePath(ui::App().ExeName());
  // The program's own folder gives the shell's folder icon, which is used on the folder column.
  folderIconIndex_ = ShellIconIndex(programFolder, platform::files::kAttrDirectory);
  SetSmallImages(SystemImageList(false));
  SetLargeImages(SystemImageList(true));
  ui::RegisterDragDrop(*this, this);
  RemoveOrphanedDragFolders(TempFolder());
}

TArchiveListView::~TArchiveListView() {
  try {
    // These flags are set first, so callbacks caused by revoking drag-drop or detaching the
    // control do nothing.
    destroying_ = true;
    windowGone_ = true;
    *alive_ = false;
    ui::RevokeDragDrop(*this);
    SetArchiveControl(nullptr);
    incoming_.reset();
    // Each drag's folder holds only what that drag extracted.
    for (const auto& drag : dragsOut_) {
      // The drag stops pointing back at the view before its extracted files are discarded.
      drag->view_ = nullptr;
      drag->Discard();
    }
  } catch (...) {
    // A view that goes never takes its owner down with it.
  }
}

// ---------------------------------------------------------------------------
// Properties

void TArchiveListView::SetWorkDirectory(const std::string& folder) {
  // A folder that does not exist is ignored and the previous one kept. An empty name clears the
  // setting.
  if (!folder.empty() && !platform::files::DirectoryExists(folder)) return;
  workDirectory_ = folder;
  if (!folder.empty()) RemoveOrphanedDragFolders(folder);
}

// Index -1 applies the state to every row at once.
void TArchiveListView::SelectAll() { SetItemState(-1, ui::isSelected, ui::isSelected); }

void TArchiveListView::ClearSelection() { SetItemState(-1, 0, ui::isSelected); }

void TArchiveListView::SetViewStyle(ui::TViewStyle style) {
  const ui::TViewStyle old = ViewStyle();
  // Only switching into or out of list style empties the rows before the change and rebuilds them
  // after it. Any other change is passed straight through.
  const bool listInvolved = old != style && (old == ui::vsList || style == ui::vsList);
  if (!listInvolved || windowGone_) {
    ui::ListView::SetViewStyle(style);
    return;
  }
  SetItemCount(0);
  Repaint();
  ui::ListView::SetViewStyle(style);
  SyncItems();
  Repaint();
}

void TArchiveListView::SetVisible(bool visible) {
  // OnVisibleChanged fires only when visibility really changes.
  const bool changed = visible != Visible();
  ui::ListView::SetVisible(visible);
  if (changed) DoVisibleChanged();
}

void TArchiveListView::DoVisibleChanged() {
  if (OnVisibleChanged) OnVisibleChanged(this);
}

// ---------------------------------------------------------------------------
// The linked control

void TArchiveListView::ArchiveChanged() {
  if (destroying_ || windowGone_) return;
  {
    UpdateScope update(*this);
    // The row count is reset even with no control, so a detached view shows no rows.
    SetItemCount(0);
    if (ArchiveControl()) {
      SetItemCount(ArchiveControl()->Count());
      SyncItems();
    }
  }
  Repaint();
}

void TArchiveListView::ListSorted(TArchiveList* list) {
  // Notices about any other list are ignored.
  if (ArchiveControl() && list == ArchiveControl()->ArchiveList()) SyncItems();
}

void TArchiveListView::SyncItems() {
  TArchiveControl* control = ArchiveControl();
  if (!control || windowGone_) return;
  UpdateScope update(*this);
  SetItemCount(0);
  const int count = control->Count();
  if (count <= 0) return;
  SetItemCount(count);
  // A new row count starts every row unselected: only selected members
  // need their rows marked.
  for (int i = 0; i < count; ++i) {
    if (control->Items(i)->Selected()) SetItemState(i, ui::isSelected, ui::isSelected);
  }
  TArchiveList* list = control->ArchiveList();
  // Moves to the focused member's row and scrolls it into view. With no focused member, row 0
  // takes the focus.
  if (list->FocusedItem()) {
    const int current = list->CurrentIndex();
    SetItemState(current, ui::isFocused, ui::isFocused);
    MakeVisible(current);
  } else {
    SetItemState(0, ui::isFocused, ui::isFocused);
  }
}

void TArchiveListView::SelectionChanged(TArchiveList* list, TArchiveItem*) {
  // Stays silent during a bulk change. The sizes are passed on as 32-bit values.
  if (bulkSelecting_ || !ArchiveControl() || list != ArchiveControl()->ArchiveList()) return;
  DoSelChange(static_cast<std::uint32_t>(list->SelectedSize()),
              static_cast<std::uint32_t>(list->TotalOriginalSize()));
}

void TArchiveListView::DoSelChange(std::uint32_t selSize, std::uint32_t totalSize) {
  if (OnSelChange) OnSelChange(this, selSize, totalSize);
}

// ---------------------------------------------------------------------------
// Rows

void TArchiveListView::Data(ui::TListItem& item) {
  TArchiveControl* control = ArchiveControl();
  TArchiveItem* member = control ? control->Items(item.Index) : nullptr;
  if (!member) return;
  item.ImageIndex = member->IconIndex();
  item.Caption = member->FileName();
  item.Data = member;
  // The caption and icon are needed in every style. The sub-item texts are made only for report
  // view.
  if (ViewStyle() != ui::vsReport) return;
  const TArchiveType type = control->ArchiveType();
  item.SubItems = {platform::text::FormatDateTime(kDateFormat, member->DateTime()),
                   SizeText(member->OriginalSize()),
                   RatioText(type, member->Ratio()),
                   CompressedSizeText(type, member->CompressedSize()),
                   member->Directory(),
                   member->TypeName(),
                   AttributeText(member->Info())};
}

void TArchiveListView::DataHint(int first, int last) {
  TArchiveControl* control = ArchiveControl();
  if (!control) return;
  const bool columns = ViewStyle() == ui::vsReport;
  // Warms the members' cached texts and icons for the rows about to be drawn. It stops at the
  // first index that has no member.
  for (int i = std::max(first, 0); i <= last; ++i) {
    TArchiveItem* member = control->Items(i);
    if (!member) break;
    if (columns) member->TypeName();
    member->FileName();
    member->IconIndex();
  }
}

int TArchiveListView::DataFind(ui::TItemFind find, const std::string& text, int start, bool wrap) {
  TArchiveControl* control = ArchiveControl();
  if (!control || (find != ui::ifPartialString && find != ui::ifExactString)) return -1;
  // The match ignores case. "Exact" here means the name starts with the text: "READ" finds
  // readme.txt. A partial match finds the text anywhere in the name.
  const std::string wanted = platform::text::AnsiUpperCase(text);
  const int count = control->Count();
  int i = start;
  while (TArchiveItem* member = control->Items(i)) {
    const std::string name = platform::text::AnsiUpperCase(member->FileName());
    const std::size_t at = name.find(wanted);
    if (find == ui::ifPartialString ? at != std::string::npos : at == 0) return i;
    // With wrap, the search runs past the last row to row 0 and ends when it reaches start again.
    if (++i >= count) {
      if (!wrap) break;
      i = 0;
    }
    if (i == start) break;
  }
  return -1;
}

// No search: the member knows its place in the list.
int TArchiveListView::DataFind(const void* data, int) {
  TArchiveControl* control = ArchiveControl();
  TArchiveList* list = control ? control->ArchiveList() : nullptr;
  return list && data ? list->IndexOf(static_cast<const TArchiveItem*>(data)) : -1;
}

void TArchiveListView::GetSubItemImage(ui::TListItem& item, int subItem, int& imageIndex) {
  auto* member = static_cast<TArchiveItem*>(item.Data);
  // Only members that sit in a folder get the folder icon on the folder column.
  if (subItem == kFolderSubItem && member && !member->Directory().empty()) {
    imageIndex = folderIconIndex_;
  }
  ui::ListView::GetSubItemImage(item, subItem, imageIndex);
}

// ---------------------------------------------------------------------------
// Selection and focus

void TArchiveListView::SetMembersSelected(int first, int last, bool selected) {
  TArchiveControl* control = ArchiveControl();
  TArchiveList* list = control->ArchiveList();
  if (!list) return;
  // The range is clamped to the existing rows. For example, 0..-1 on an empty list changes
  // nothing.
  first = std::max(first, 0);
  last = std::min(last, control->Count() - 1);
  if (first > last) return;
  bulkSelecting_ = true;
  try {
    // Deselecting from the end finds each member at the end of the
    // selection, where a range selected in order put it.
    if (selected) {
      for (int i = first; i <= last; ++i) control->Items(i)->SetSelected(true);
    } else {
      for (int i = last; i >= first; --i) control->Items(i)->SetSelected(false);
    }
  } catch (...) {
    // The flag is reset before rethrowing, so later selection notices are not lost.
    bulkSelecting_ = false;
    throw;
  }
  bulkSelecting_ = false;
  SelectionChanged(list, nullptr);
}

void TArchiveListView::SetAllMembersSelected(bool selected) {
  TArchiveControl* control = ArchiveControl();
  TArchiveList* list = control->ArchiveList();
  if (!list) return;
  if (selected) {
    SetMembersSelected(0, control->Count() - 1, true);
    return;
  }
  // The loop walks a copy, because each SetSelected(false) can change the list's own selection
  // while it runs. Going in reverse follows the reasoning given in SetMembersSelected.
  const std::vector<TArchiveItem*> selection = list->Selection();
  bulkSelecting_ = true;
  try {
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) (*it)->SetSelected(false);
  } catch (...) {
    bulkSelecting_ = false;
    throw;
  }
  bulkSelecting_ = false;
  SelectionChanged(list, nullptr);
}

void TArchiveListView::ItemChange(int index, unsigned oldState, unsigned newState) {
  TArchiveControl* control = ArchiveControl();
  if (control && !windowGone_) {
    if (index == -1) {
      // Index -1 means every row: the members follow whether any row is still selected.
      SetAllMembersSelected(SelCount() > 0);
    } else if (TArchiveItem* member = control->Items(index)) {
      if ((oldState ^ newState) & ui::isFocused) member->Focus();
      const bool was = oldState & ui::isSelected;
      const bool now = newState & ui::isSelected;
      if (was != now) member->SetSelected(now);
    }
  }
  ui::ListView::ItemChange(index, oldState, newState);
}

void TArchiveListView::DataStateChange(int first, int last, unsigned oldState, unsigned newState) {
  if (ArchiveControl() && !windowGone_ && first <= last) {
    // A range change from the view applies the range's new selected state to each member in it.
    SetMembersSelected(first, last, newState & ui::isSelected);
  }
  ui::ListView::DataStateChange(first, last, oldState, newState);
}

// ---------------------------------------------------------------------------
// Sorting, activation, renaming

void TArchiveListView::ColumnClick(int column) {
  ui::ListView::ColumnClick(column);
  TArchiveControl* control = ArchiveControl();
  // A column number is taken as the sort type: 0 is name, through 6 for type, and the attribute
  // column 7 is stNoSort.
  if (!control || windowGone_ || column < stName || column > stNoSort) return;
  UpdateScope update(*this);
  ScreenCursor cursor;
  cursor.ShowHourglass();
  control->Sort(static_cast<TArcSortType>(column));
}

void TArchiveListView::ItemActivate(const ui::TItemActivate& activate) {
  ui::ListView::ItemActivate(activate);
  DoArcItemActivate(activate.Index, activate.SubItem, activate.Shift, activate.X, activate.Y);
}

void TArchiveListView::DoArcItemActivate(int index, int subItem, TShiftState shift, int x, int y) {
  if (OnArcItemActivate && ArchiveControl()) {
    OnArcItemActivate(this, ArchiveControl()->Items(index), shift, subItem, x, y);
  }
}

bool TArchiveListView::CanEdit(int index) {
  TArchiveControl* control = ArchiveControl();
  // The list decides whether a rename is possible; the LHA list, for one, never allows it.
  if (!control || !control->ArchiveList() || !control->ArchiveList()->CanRename()) return false;
  return ui::ListView::CanEdit(index);
}

void TArchiveListView::EditKeyPress(char32_t& key) {
  // Characters a name may not hold are dropped by setting the key to 0. Only ASCII keys are
  // checked.
  if (key < 0x80 && kForbiddenNameChars.find(static_cast<char>(key)) != std::string_view::npos) {
    key = 0;
  }
  ui::ListView::EditKeyPress(key);
}

bool TArchiveListView::Edited(int index, std::string& text) {
  if (!ui::ListView::Edited(index, text)) return false;
  TArchiveControl* control = ArchiveControl();
  TArchiveItem* member = control ? control->Items(index) : nullptr;
  // The member's Rename decides whether the edit is accepted.
  return member && member->Rename(text);
}

}  // namespace archive
