// Drag and drop of the archive list view: members out, files in.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveDragExtraction.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchiveListView.h"
#include "archive/ArchiveStrings.h"
#include "platform/files/files.h"
#include "platform/files/workfolder.h"
#include "platform/text/text.h"

namespace archive {

namespace {

constexpr int kDragThreshold = 5;
constexpr char kDragFolderPrefix[] = "drag";

std::string WithPath(std::string_view pattern, const std::string& path) {
  std::string text(pattern);
  const std::size_t at = text.find("%s");
  // Only the first "%s" is replaced. A pattern without one comes back unchanged.
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

// Sets the format's include-directories extract option, so that members
// keep their folders, and clears it again on every way out when it was
// not set before.
class IncludeDirectories {
 public:
  explicit IncludeDirectories(TArchiveControl& control) {
    const TArchiveFormat& format = ArchiveFormatOf(control.ArchiveType());
    const TFolderSwitch keepFolders = format.folderSwitch;
    // Nothing changes when the format has no such switch or it is already on. restore_ then stays
    // empty and the destructor leaves the option alone. The restore captures the control by
    // reference, so the control must outlive this object.
    if (keepFolders.isOn == nullptr || keepFolders.isOn(control)) return;
    keepFolders.turn(control, true);
    restore_ = [&control, keepFolders] { keepFolders.turn(control, false); };
  }
  ~IncludeDirectories() {
    if (restore_) restore_();
  }
  IncludeDirectories(const IncludeDirectories&) = delete;
  IncludeDirectories& operator=(const IncludeDirectories&) = delete;

 private:
  std::function<void()> restore_;
};

// A target waits 5 s for the files after the drop; an answer after that
// is lost, so the wait ends in time to say so.
constexpr std::chrono::milliseconds kDropWait{4000};
constexpr std::size_t kNamedMembers = 5;

// The members the box names: the first few, then how many more.
std::string TooSlowText(const std::vector<std::string>& members) {
  std::string named;
  // With seven members the first five are joined, and " ほか 2 個" is added for the rest.
  for (std::size_t i = 0; i < members.size() && i < kNamedMembers; ++i) {
    named += (i ? "、" : "") + members[i];
  }
  if (members.size() > kNamedMembers) {
    named += " ほか " + std::to_string(members.size() - kNamedMembers) + " 個";
  }
  return WithPath(SDragExtractTooSlow, named);
}

bool Exists(const std::string& path) {
  return platform::files::FileExists(path) || platform::files::DirectoryExists(path);
}

// A dropped path as a base folder and a name below it: the archiver
// libraries store names relative to the command's base folder.
std::pair<std::string, std::string> SplitDropped(const std::string& path) {
  std::string file = path;
  std::string tail;
  const std::string wildcard = "\\*.*";
  // A folder arrives as "folder\*.*". The wildcard is cut off so that the folder's own name
  // becomes the entry, and it is put back after the split. So "C:\src\docs\*.*" is split at C:\src
  // and gives the name "docs\*.*". A path that is only "\*.*" is left whole.
  if (file.size() > wildcard.size() && file.ends_with(wildcard)) {
    file.resize(file.size() - wildcard.size());
    tail = wildcard;
  }
  const std::string folder = platform::files::ExtractFilePath(file);
  // The name is whatever follows the folder text, so it holds no path of its own except a folder's
  // trailing wildcard.
  return {folder, file.substr(folder.size()) + tail};
}

}  // namespace

// ---------------------------------------------------------------------------
// Small operations

TShiftState ShiftStateFromKeyState(std::uint32_t keyState) {
  TShiftState shift = 0;
  if (keyState & ui::MK_CONTROL) shift |= ui::ssCtrl;
  if (keyState & ui::MK_SHIFT) shift |= ui::ssShift;
  if (keyState & ui::MK_ALT) shift |= ui::ssAlt;
  if (keyState & ui::MK_LBUTTON) shift |= ui::ssLeft;
  if (keyState & ui::MK_MBUTTON) shift |= ui::ssMiddle;
  if (keyState & ui::MK_RBUTTON) shift |= ui::ssRight;
  return shift;
}

// The drag folders made here are handed to the archiver libraries, so the
// code page must be able to name them.
std::string TempFolder() {
  const std::string folder = AnsiTempFolder();
  // A missing folder gives an empty string rather than a path that cannot be used.
  return platform::files::DirectoryExists(folder) ? folder : std::string();
}

ui::ImageList* SystemImageList(bool large) { return ui::SystemImageList(large); }

bool ShellDelete(const std::string& path) {
  // A path that exists neither as a file nor as a folder reports false, without trying to delete
  // it.
  if (!Exists(path)) return false;
  return platform::files::DeleteTree(path);
}

void RemoveOrphanedDragFolders(const std::string& folder) {
  // Without a folder, no cleanup is done.
  if (!folder.empty()) platform::files::RemoveOrphanedFolders(folder, kDragFolderPrefix);
}

std::string TopLevelEntry(const std::string& memberPath) {
  std::size_t start = 0;
  // Takes the first path part that is not empty, "." or "..", accepting both slash kinds:
  // "./docs/a.txt" gives "docs" and "..\x" gives "x". A path of only separators and dots gives an
  // empty string.
  while (start <= memberPath.size()) {
    std::size_t end = memberPath.find_first_of("\\/", start);
    if (end == std::string::npos) end = memberPath.size();
    const std::string part = memberPath.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") return part;
    start = end + 1;
  }
  return {};
}

// ---------------------------------------------------------------------------
// The objects of a drag

TArchiveDataObject::TArchiveDataObject(std::vector<std::string> entries,
                                       std::vector<std::string> memberNames, std::string workFolder,
                                       std::string archiveName, TArchiveListView* view)
    : entries_(std::move(entries)),
      memberNames_(std::move(memberNames)),
      workFolder_(std::move(workFolder)),
      archiveName_(std::move(archiveName)),
      view_(view) {}

// A data object destroyed unused cancels its extraction and deletes its drag folder.
TArchiveDataObject::~TArchiveDataObject() { Discard(); }

std::vector<std::string> TArchiveDataObject::RenderFiles() {
  return view_ ? view_->RenderDrop(*this) : std::vector<std::string>();
}

bool TArchiveDataObject::AwaitExtraction() {
  // With no extraction started, because the format has no extract options, the drop gets nothing.
  if (!extraction_) return false;
  // When the wait runs out, the drop fails with a message naming the members, rather than handing
  // the target files it will no longer take.
  if (!extraction_->WaitFor(kDropWait)) throw ECommonArchiverError(TooSlowText(memberNames_));
  return extraction_->Result() == 0;
}

void TArchiveDataObject::Discard() {
  // The extraction is cancelled before the folder is deleted. A second call finds nothing left to
  // do.
  if (extraction_) extraction_->Cancel();
  extraction_.reset();
  if (!folder_.empty()) ShellDelete(folder_);
  folder_.clear();
}

TArchiveDragObject::TArchiveDragObject(std::shared_ptr<ui::DropData> dataObject)
    : data_(std::move(dataObject)) {
  // A drag object always has drop data behind it.
  if (!data_) throw EInvalidOperation(SInvalidParameter);
}

const std::vector<std::string>& TArchiveDragObject::Files() {
  // The list is built on the first call and returned from the cache after that.
  if (filled_) return files_;
  filled_ = true;
  for (const std::string& name : data_->Files()) {
    // A folder becomes "folder\*.*", so that it is compressed with its contents. Names that are
    // files, or that exist nowhere, pass through unchanged.
    if (!platform::files::FileExists(name) && platform::files::DirectoryExists(name)) {
      files_.push_back(platform::files::IncludeTrailingBackslash(name) + "*.*");
    } else {
      files_.push_back(name);
    }
  }
  return files_;
}

// ---------------------------------------------------------------------------
// Dragging members out

void TArchiveListView::MouseDown(ui::TMouseButton button, TShiftState shift, int x, int y) {
  // dragState_ is 1 for a left press on an item and 2 for a right press. StartDragOut sets 3 while
  // a drag out runs, and 0 means idle.
  if ((button == ui::mbLeft || button == ui::mbRight) && GetItemAt(x, y) >= 0) {
    dragState_ = button == ui::mbLeft ? 1 : 2;
    dragStart_ = {x, y};
    rightButtonDrag_ = button == ui::mbRight;
  }
  ui::ListView::MouseDown(button, shift, x, y);
}

void TArchiveListView::MouseUp(ui::TMouseButton button, TShiftState shift, int x, int y) {
  dragState_ = 0;
  ui::ListView::MouseUp(button, shift, x, y);
}

void TArchiveListView::MouseMove(TShiftState shift, int x, int y) {
  ui::ListView::MouseMove(shift, x, y);
  // The base handler runs first. A drag out begins only after an item was pressed and the pointer
  // has moved far enough.
  if ((dragState_ == 1 || dragState_ == 2) && CanStartDrag(dragStart_, x, y)) StartDragOut();
}

bool TArchiveListView::CanStartDrag(TPoint press, int x, int y) {
  // A move within 5 pixels on both axes is not a drag: from (10,10), a move to (15,12) stays a
  // click, while (16,10) starts a drag.
  if (std::abs(x - press.X) <= kDragThreshold && std::abs(y - press.Y) <= kDragThreshold) {
    return false;
  }
  TArchiveControl* control = ArchiveControl();
  if (!control) return false;
  const ui::TMouseButton button = dragState_ == 2 ? ui::mbRight : ui::mbLeft;
  // The pressed button must still be down, and the control must not be running a command.
  return IsMouseButtonDown(button) && !control->Busy();
}

void TArchiveListView::StartDragOut() {
  TArchiveControl* control = ArchiveControl();
  TArchiveList* list = control ? control->ArchiveList() : nullptr;
  if (!list || list->Selection().empty()) {
    dragState_ = 0;
    return;
  }
  // Case matters in names here: "A" and "a" are two folders.
  std::set<std::string> entries;
  std::vector<std::string> memberNames;
  for (TArchiveItem* member : list->Selection()) {
    memberNames.push_back(member->FullName());
    const std::string entry = TopLevelEntry(member->FullName());
    if (!entry.empty()) entries.insert(entry);
  }
  const std::string workFolder = workDirectory_.empty() ? TempFolder() : workDirectory_;
  auto data = std::make_shared<TArchiveDataObject>(
      std::vector<std::string>(entries.begin(), entries.end()), std::move(memberNames), workFolder,
      control->FileName(), this);
  // The state is cleared before extraction starts, so a throw from it leaves the view idle.
  dragState_ = 0;
  BeginDragExtraction(*data);
  outgoing_ = data;
  // outgoing_ and dragsOut_ keep the data object alive while targets may still ask for its files.
  dragsOut_.push_back(data);
  // State 3 makes DragEnter refuse this drag when it comes back over this view.
  dragState_ = 3;
  const std::weak_ptr<bool> alive = alive_;
  struct EndOfDrag {
    TArchiveListView& view;
    std::weak_ptr<bool> alive;
    ~EndOfDrag() {
      const auto live = alive.lock();
      // The reset runs only while the view's alive flag can still be locked and is true.
      if (!live || !*live) return;
      view.dragState_ = 0;
      view.outgoing_.reset();
    }
  } end{*this, alive};
  // Dropped nowhere, refused or cancelled: nothing of it may stay.
  if (DoDragDrop(data, ui::DROPEFFECT_MOVE) == ui::DROPEFFECT_NONE) data->Discard();
}

// Makes the drag's folder and starts extracting the members into it, with
// the format's folders kept.
void TArchiveListView::BeginDragExtraction(TArchiveDataObject& data) {
  TArchiveControl* control = ArchiveControl();
  // A fresh folder for each drag, named with the drag prefix inside the work folder.
  const std::string folder =
      platform::files::CreateProcessFolder(data.WorkFolder(), kDragFolderPrefix);
  if (folder.empty()) throw EFCreateError(WithPath(SCreateDragFolderError, data.WorkFolder()));
  data.folder_ = folder;
  // Names handed to the drop target are the folder plus each top-level entry. RenderDrop later
  // keeps only those that exist.
  for (const std::string& entry : data.Entries()) data.names_.push_back(folder + entry);
  TArchiveOptions* options = nullptr;
  // Without extract options the folder stays empty and no extraction starts, so AwaitExtraction
  // reports false.
  if (!control->GetOptions(aoExtract, options)) return;
  auto names = std::make_unique<TArchiveStrings>(options, control->ResponseFile());
  names->AddStrings(data.MemberNames());
  names->SetBaseFolder(folder);
  std::string commandLine;
  {
    IncludeDirectories keepFolders(*control);
    // The switch is on only while the command line is built. It is back off before the extraction
    // runs, and the text already carries it.
    commandLine = control->CommandLine(aoExtract, *options, *names);
  }
  data.extraction_ = std::make_shared<TDragExtraction>(control->ArchiveList()->SharedArchive(),
                                                       std::move(names), commandLine);
}

std::vector<std::string> TArchiveListView::RenderDrop(TArchiveDataObject& data) {
  int x = 0, y = 0;
  ui::GetCursorPos(x, y);
  bool extracted = false;
  try {
    extracted = ExtractForDrop(&data, ShiftStateFromKeyState(ui::CurrentKeyState()), {x, y});
  } catch (...) {
    // On an exception or a refusal the drag's folder and extraction go, so nothing stays on disk.
    data.Discard();
    throw;
  }
  if (!extracted) {
    data.Discard();
    return {};
  }
  std::vector<std::string> files;
  for (const std::string& name : data.Names()) {
    if (Exists(name)) files.push_back(name);
  }
  return files;
}

bool TArchiveListView::ExtractForDrop(TArchiveDataObject* data, TShiftState shift, TPoint pt) {
  bool accept = true;
  if (OnArcBeforeDrop) OnArcBeforeDrop(this, data, shift, pt, accept);
  // The extraction is awaited only if the handler accepts.
  return accept && data->AwaitExtraction();
}

// ---------------------------------------------------------------------------
// Dropping files in

bool TArchiveListView::DoArcDragEnter(TArchiveDragObject* source, TShiftState shift, TPoint pt) {
  bool accept = true;
  if (OnArcDragEnter) OnArcDragEnter(this, source, shift, pt, accept);
  return accept;
}

void TArchiveListView::DoArcDragOver(TArchiveDragObject* source, TShiftState shift, TPoint pt) {
  if (OnArcDragOver) OnArcDragOver(this, source, shift, pt);
}

bool TArchiveListView::DoArcDragDrop(TArchiveDragObject* source, TShiftState shift, TPoint pt) {
  bool accept = true;
  if (OnArcDragDrop) OnArcDragDrop(this, source, shift, pt, accept);
  return accept;
}

void TArchiveListView::DoArcDragLeave() {
  if (OnArcDragLeave) OnArcDragLeave(this);
}

void TArchiveListView::DragEnter(std::shared_ptr<ui::DropData> data, std::uint32_t keyState, int x,
                                 int y, int& effect) {
  // A previous incoming drag is dropped first, so every early return leaves none.
  incoming_.reset();
  effect = ui::DROPEFFECT_NONE;
  TArchiveControl* control = ArchiveControl();
  // Members of this view dropped back onto it would only be compressed again.
  if (!data || dragState_ == 3 || !control) return;
  // Files are offered only to an archive that can take new members.
  if (!control->CanCompress()) return;
  // Remembered here, because at the drop the buttons are already up.
  rightButtonDrag_ = (keyState & ui::MK_RBUTTON) != 0;
  if (!data->HasFiles()) return;
  auto drag = std::make_unique<TArchiveDragObject>(std::move(data));
  if (!DoArcDragEnter(drag.get(), ShiftStateFromKeyState(keyState), {x, y})) return;
  incoming_ = std::move(drag);
  effect = ui::DROPEFFECT_COPY;
}

void TArchiveListView::DragOver(std::uint32_t keyState, int x, int y, int& effect) {
  effect = ui::DROPEFFECT_NONE;
  // Without an accepted incoming drag the effect stays none.
  if (!incoming_) return;
  DoArcDragOver(incoming_.get(), ShiftStateFromKeyState(keyState), {x, y});
  effect = ui::DROPEFFECT_COPY;
}

void TArchiveListView::DragLeave() {
  if (!incoming_) return;
  // incoming_ is cleared before the handler runs, and the drag object is destroyed on return.
  const std::unique_ptr<TArchiveDragObject> drag = std::move(incoming_);
  DoArcDragLeave();
}

void TArchiveListView::Drop(std::shared_ptr<ui::DropData>, std::uint32_t keyState, int x, int y,
                            int& effect) {
  effect = ui::DROPEFFECT_NONE;
  // Taking the drag out clears incoming_ even when the handler refuses the drop.
  const std::unique_ptr<TArchiveDragObject> drag = std::move(incoming_);
  if (!drag) return;
  // The buttons are up at the drop; the one that started the drag counts.
  const TShiftState shift =
      ShiftStateFromKeyState(keyState) | (rightButtonDrag_ ? ui::ssRight : ui::ssLeft);
  if (!DoArcDragDrop(drag.get(), shift, {x, y})) return;
  bool compressed = false;
  CompressDropped(drag->Files(), compressed);
  if (compressed) effect = ui::DROPEFFECT_COPY;
}

void TArchiveListView::CompressDropped(const std::vector<std::string>& files, bool& compressed) {
  TArchiveControl* control = ArchiveControl();
  if (!control || files.empty()) return;
  // Every name is checked before any command runs, so a bad name means none of the files are
  // compressed.
  for (const std::string& file : files) {
    // "?" in its place would name other files.
    if (!platform::text::IsCp932Encodable(file)) {
      throw ECommonArchiverError(WithPath(SUnencodableDropName, file));
    }
  }
  RequireExactDropNames(files);
  // One command per folder the files were dropped from, in drop order.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  // Only neighbouring files from the same folder share a command: a\x, b\y, a\z give three groups.
  for (const std::string& file : files) {
    auto [folder, name] = SplitDropped(file);
    if (groups.empty() || groups.back().first != folder) groups.push_back({folder, {}});
    groups.back().second.push_back(name);
  }
  TArchiveOptions* options = nullptr;
  if (!control->GetOptions(aoCompress, options)) return;
  // Set once options exist and cleared by any failed command. Groups before a failure stay
  // compressed.
  compressed = true;
  for (const auto& [folder, names] : groups) {
    TArchiveStrings exact(options, control->ResponseFile());
    exact.ExactNames = true;
    exact.AddStrings(names);
    if (control->Compress(exact, folder) != 0) compressed = false;
  }
}

// Only a ZIP command can name a file "*" or "?" as itself (and never one
// called "*.*"); elsewhere such a name would add every file it matches.
void TArchiveListView::RequireExactDropNames(const std::vector<std::string>& files) {
  const bool escapable = ArchiveFormatOf(ArchiveControl()->ArchiveType()).escapesWildcards;
  for (const std::string& file : files) {
    const std::string name = SplitDropped(file).second;
    // A folder's own name stands before "\*.*", where no command matches.
    if (name.find_first_of("*?") == std::string::npos || name.ends_with("\\*.*")) continue;
    // On a format that escapes wildcards only "*.*" is refused. Elsewhere any wildcard name is
    // refused.
    if (!escapable || name == "*.*") throw ECommonArchiverError(WithPath(SWildcardDropName, file));
  }
}

}  // namespace archive
