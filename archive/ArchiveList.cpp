/*
 * Keeps the members of one archive as the library lists them. List opens the archive and walks
 * FindFirst/FindNext; each accepted member is packed by Records into a fixed-size record plus its
 * name bytes, and its number (id) is the order of arrival. Member objects are made from records
 * only when Items asks, and are kept in made_ by id. An optional order_ of ids carries sorting and
 * deletion; without it an index equals an id. Selection and focus point at made objects. Library
 * notifications reach the handler set by StartNotify through Notified and WndProc.
 */
#include "archive/ArchiveList.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>
#include <utility>

#include "archive/ArchiveFormats.h"
#include "archive/ArchiveListSupport.h"
#include "archive/ArchiveNotify.h"
#include "archive/ArchivePlatform.h"
#include "platform/files/files.h"
#include "platform/files/filetimes.h"
#include "platform/files/spill.h"
#include "platform/text/collate.h"
#include "platform/text/text.h"

namespace archive {

namespace {

// Restores the library's cursor mode when it goes out of scope.
class CursorModeOff {
 public:
  // Any nonzero GetCursorMode counts as on; the flag saved here is put back by the destructor even
  // when the guarded body throws, so List and Execute always run with the mode off. Copying is
  // deleted because two copies would each restore.
  explicit CursorModeOff(IArchive& archive) : archive_(archive) {
    wasOn_ = archive_.GetCursorMode() != 0;
    archive_.SetCursorMode(false);
  }
  ~CursorModeOff() { archive_.SetCursorMode(wasOn_); }
  CursorModeOff(const CursorModeOff&) = delete;
  CursorModeOff& operator=(const CursorModeOff&) = delete;

 private:
  IArchive& archive_;
  bool wasOn_ = false;
};

template <typename T>
int Compare(const T& a, const T& b) {
  // Needs only operator<, giving -1, 0 or 1 for any ordered type.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts as a Japanese user sorts them, case counting; texts the collation
// holds equal (full- and half-width kana) keep one order by their bytes, so
// sorting twice reverses exactly.
int CompareTexts(std::string_view a, std::string_view b) {
  const int order = platform::text::AnsiCompareStr(a, b);
  return order != 0 ? order : a.compare(b);
}

// A member with its sort key, fetched once before the sort: the
// comparisons then read the keys side by side instead of reaching into
// each member's texts again.
struct SortEntry {
  // Refers to the string held in the member's texts, which lives as long as the member object kept
  // in made_ and unchanged for the sort.
  std::string_view text;
  std::uint64_t number = 0;
  TArchiveItem* item = nullptr;
};

// Text keys (name, directory, type name) fill text; numeric keys fill number, the ratio widened to
// 64 bits; stNoSort gives an empty key.
SortEntry SortKey(TArchiveItem* item, TArcSortType key) {
  switch (key) {
    case stName:
      return {item->FileName(), 0, item};
    case stTime:
      return {{}, item->FileTime(), item};
    case stSize:
      return {{}, item->OriginalSize(), item};
    case stRate:
      return {{}, item->Ratio(), item};
    case stCompSize:
      return {{}, item->CompressedSize(), item};
    case stPath:
      return {item->Directory(), 0, item};
    case stType:
      return {item->TypeName(), 0, item};
    case stNoSort:
      break;
  }
  return {{}, 0, item};
}

int CompareKeys(const SortEntry& a, const SortEntry& b, TArcSortType key) {
  switch (key) {
    case stName:
    case stPath:
    case stType:
      return CompareTexts(a.text, b.text);
    case stNoSort:
      return 0;
    default:
      // Covers time, size, ratio and compressed size.
      return Compare(a.number, b.number);
  }
}

// A FILETIME reported by the library for an archive time query.
TDateTime FileTimeOrZero(bool ok, const ArcFileTime& time) {
  // A failed query gives 0, the same value a missing time gives elsewhere.
  if (!ok) return 0;
  // The two halves make one 64-bit count: high 1 and low 2 give 0x100000002.
  return FileTimeToDateTimeValue((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

}  // namespace

// Each of the six flag positions, tested as OpenFlag(i), adds its own mode bit; flags 0 and 2 set
// give 0x2 + 0x200 = 0x202.
std::uint32_t OpenMode(TArcOpenFlags flags) {
  static constexpr std::uint32_t kModeBits[6] = {0x2, 0x100, 0x200, 0x1000, 0x2000, 0x400000};
  std::uint32_t mode = 0;
  for (int i = 0; i < 6; ++i) {
    if (flags & OpenFlag(i)) mode += kModeBits[i];
  }
  return mode;
}

// ---------------------------------------------------------------------------
// TArchiveList

// Each member as the library reported it, in a record of fixed size found
// by its number; the names lie in a second buffer.
class TArchiveList::Records {
 public:
  // The name offset is taken before the name is appended, and the returned id is the count before
  // this record, so ids run 0, 1, 2 in order of arrival.
  std::uint32_t Add(const INDIVIDUALINFO& info, std::uint32_t attributes) {
    const std::string_view path = RecordPath(info);
    Fixed fixed{};
    fixed.originalSize = info.dwOriginalSize;
    fixed.compressedSize = info.dwCompressedSize;
    fixed.crc = info.dwCRC;
    fixed.flag = info.uFlag;
    fixed.osType = info.uOSType;
    fixed.attributes = attributes;
    fixed.nameAt = names_.Size();
    fixed.ratio = info.wRatio;
    fixed.date = info.wDate;
    fixed.time = info.wTime;
    fixed.nameLength = static_cast<std::uint16_t>(path.size());
    std::memcpy(fixed.attributeText, info.szAttribute, sizeof fixed.attributeText);
    std::memcpy(fixed.mode, info.szMode, sizeof fixed.mode);
    names_.Append(path.data(), path.size());
    fixed_.Append(&fixed, sizeof fixed);
    return static_cast<std::uint32_t>(count_++);
  }
  std::size_t Count() const { return count_; }
  // False when the temporary file cannot be read.
  bool Read(std::uint32_t id, INDIVIDUALINFO& info, std::uint32_t& attributes) {
    Fixed fixed{};
    if (!ReadFixed(id, fixed)) return false;
    // The name is read back from the second buffer at the offset and length kept in the record.
    const char* name = namesReader_.Bytes(fixed.nameAt, fixed.nameLength);
    if (name == nullptr) return false;
    info = INDIVIDUALINFO{};
    info.dwOriginalSize = fixed.originalSize;
    info.dwCompressedSize = fixed.compressedSize;
    info.dwCRC = fixed.crc;
    info.uFlag = fixed.flag;
    info.uOSType = fixed.osType;
    info.wRatio = fixed.ratio;
    info.wDate = fixed.date;
    info.wTime = fixed.time;
    // info was zeroed just before, so a name shorter than szFileName ends in zero bytes; a longer
    // one is clipped.
    std::memcpy(info.szFileName, name,
                std::min<std::size_t>(fixed.nameLength, sizeof info.szFileName));
    std::memcpy(info.szAttribute, fixed.attributeText, sizeof info.szAttribute);
    std::memcpy(info.szMode, fixed.mode, sizeof info.szMode);
    attributes = fixed.attributes;
    return true;
  }
  // An unreadable record counts as size 0.
  std::uint64_t Size(std::uint32_t id, bool compressed) {
    Fixed fixed{};
    if (!ReadFixed(id, fixed)) return 0;
    return compressed ? fixed.compressedSize : fixed.originalSize;
  }
  // The readers are reset with their buffers so no reader keeps a view of the discarded bytes.
  void Clear() {
    fixed_.Clear();
    names_.Clear();
    fixedReader_.Reset();
    namesReader_.Reset();
    count_ = 0;
  }

 private:
  // Written and read back by raw byte copies, so the same layout serves both; nameAt is a byte
  // offset into names_.
  struct Fixed {
    std::uint32_t originalSize, compressedSize, crc, flag, osType, attributes;
    std::uint64_t nameAt;
    std::uint16_t ratio, date, time, nameLength;
    char attributeText[sizeof(INDIVIDUALINFO::szAttribute)];
    char mode[sizeof(INDIVIDUALINFO::szMode)];
  };
  bool ReadFixed(std::uint32_t id, Fixed& fixed) {
    // The offset is worked out in 64 bits: id 3 with a record of S bytes starts at 3·S.
    const char* bytes = fixedReader_.Bytes(std::uint64_t{id} * sizeof fixed, sizeof fixed);
    if (bytes == nullptr) return false;
    std::memcpy(&fixed, bytes, sizeof fixed);
    return true;
  }

  platform::files::SpillBuffer fixed_, names_;
  // Declared after the buffers they read, so fixed_ and names_ already exist when the readers are
  // built from them.
  platform::files::SpillReader fixedReader_{fixed_}, namesReader_{names_};
  std::size_t count_ = 0;
};

TArchiveList::TArchiveList(std::string fileName, bool ownsItems, std::shared_ptr<IArchive> archive)
    : archive_(std::move(archive)),
      fileName_(std::move(fileName)),
      records_(std::make_unique<Records>()),
      ownsItems_(ownsItems) {
  // Every sort key starts ascending.
  ResetSortOrder();
}

TArchiveList::~TArchiveList() {
  // Notifications are stopped before the members go, so the library no longer calls back into this
  // list while Clear runs.
  StopNotify();
  Clear();
}

int TArchiveList::Count() const {
  return static_cast<int>(order_ ? order_->size() : records_->Count());
}

std::uint32_t TArchiveList::IdAt(int index) const {
  // The index is not checked here; Items and Delete check it first.
  return order_ ? (*order_)[static_cast<std::size_t>(index)] : static_cast<std::uint32_t>(index);
}

// made_ is sized to the record count on first use; the object for an id is built once from its
// record, takes the stored attributes and remembers its id, and is then held raw in made_.
TArchiveItem* TArchiveList::Made(std::uint32_t id) const {
  if (made_.empty()) made_.resize(records_->Count(), nullptr);
  if (made_[id] != nullptr) return made_[id];
  INDIVIDUALINFO info{};
  std::uint32_t attributes = 0;
  // An unreadable temporary file leaves an empty record, never a gap.
  if (!records_->Read(id, info, attributes)) info = INDIVIDUALINFO{};
  // Made is const but CreateItem is not, hence the cast.
  std::unique_ptr<TArchiveItem> item = const_cast<TArchiveList*>(this)->CreateItem(info);
  item->SetAttributes(attributes);
  item->listId_ = id;
  made_[id] = item.release();
  return made_[id];
}

TArchiveItem* TArchiveList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Made(IdAt(index));
}

// An item counts only when it belongs to this list and is the very object held under its id; with
// order_ the index is found by a linear search.
int TArchiveList::IndexOf(const TArchiveItem* item) const {
  if (item == nullptr || item->owner_ != this || item->listId_ >= made_.size() ||
      made_[item->listId_] != item) {
    return -1;
  }
  if (!order_) return static_cast<int>(item->listId_);
  const auto it = std::find(order_->begin(), order_->end(), item->listId_);
  return it == order_->end() ? -1 : static_cast<int>(it - order_->begin());
}

// The first delete fills order_ with 0..n-1, so records stay and only ids leave: with five
// records, deleting index 2 leaves ids 0, 1, 3, 4.
void TArchiveList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  const std::uint32_t id = IdAt(index);
  if (!order_) {
    order_.emplace(records_->Count());
    std::iota(order_->begin(), order_->end(), std::uint32_t{0});
  }
  order_->erase(order_->begin() + index);
  // A member never asked for has no object, so only its id is removed.
  TArchiveItem* item = id < made_.size() ? made_[id] : nullptr;
  if (!item) return;
  made_[id] = nullptr;
  if (focusedItem_ == item) focusedItem_ = nullptr;
  // Only an owning list drops the object from the selection and frees it; otherwise it is just
  // forgotten here.
  if (ownsItems_) {
    std::erase(selection_, item);
    delete item;
  }
}

// Totals reset to 0 so the next query adds them up again; the selection goes first so OnSelChange
// still sees live objects.
void TArchiveList::Clear() {
  totalOriginalSize_ = 0;
  totalCompressedSize_ = 0;
  ClearSelection();
  for (TArchiveItem*& item : made_) {
    if (!item) continue;
    if (focusedItem_ == item) focusedItem_ = nullptr;
    if (ownsItems_) delete item;
  }
  // Swapping with an empty vector also gives back its capacity.
  std::vector<TArchiveItem*>().swap(made_);
  order_.reset();
  records_->Clear();
}

// The record is stored first; made_ and order_ grow only when already in use, so ids still line up
// with them.
void TArchiveList::Append(std::unique_ptr<TArchiveItem> item) {
  const std::uint32_t id = records_->Add(item->Info(), item->attributes_);
  if (!made_.empty()) made_.push_back(nullptr);
  if (order_) order_->push_back(id);
  const bool seen = OnAccept && !acceptKeepsNoItem_;
  // When no accept handler may keep the item and it is neither selected nor focused, the object is
  // destroyed on return and the record alone remains; Items makes a new object later.
  if (!seen && !item->Selected() && focusedItem_ != item.get()) return;
  if (made_.empty()) made_.resize(records_->Count(), nullptr);
  item->listId_ = id;
  made_[id] = item.release();
}

// A made object is preferred; otherwise the record is read, so totals never make objects.
std::uint64_t TArchiveList::SizeOf(std::uint32_t id, bool compressed) const {
  if (id < made_.size() && made_[id] != nullptr) {
    return compressed ? made_[id]->CompressedSize() : made_[id]->OriginalSize();
  }
  return records_->Size(id, compressed);
}

// Only ArcExtractMessage reaches the handler; a nonzero Result makes Notified return 1, which
// cancels the command, and a handler's exception sets that result and is shown.
void TArchiveList::WndProc(TArcMessage& message) {
  if (message.Msg != ArcExtractMessage) {
    message.Result = 0;
    return;
  }
  if (!notifyHandler_) {
    message.Result = 0;
    return;
  }
  try {
    notifyHandler_(message);
  } catch (...) {
    message.Result = 1;
    ShowException(std::current_exception());
  }
}

// Archive times here come from the file system, 0 when it reports none.
TDateTime TArchiveList::ArcAccessTime() {
  const auto times = platform::files::GetFileTimes(fileName_);
  return times ? FileTimeToDateTimeValue(times->lastAccess) : 0;
}

TDateTime TArchiveList::ArcCreateTime() {
  const auto times = platform::files::GetFileTimes(fileName_);
  return times ? FileTimeToDateTimeValue(times->creation) : 0;
}

TDateTime TArchiveList::ArcWriteTime() {
  const auto times = platform::files::GetFileTimes(fileName_);
  return times ? FileTimeToDateTimeValue(times->lastWrite) : 0;
}

bool TArchiveList::IsBusy() { return archive_->GetRunning() != 0; }

std::uint64_t TArchiveList::TotalCompressedSize() {
  // 0 stands for not yet added up, so a list whose real total is 0 adds it up again on each call.
  if (totalCompressedSize_ == 0) {
    for (int i = 0; i < Count(); ++i) totalCompressedSize_ += SizeOf(IdAt(i), true);
  }
  return totalCompressedSize_;
}

std::uint64_t TArchiveList::TotalOriginalSize() {
  if (totalOriginalSize_ == 0) {
    for (int i = 0; i < Count(); ++i) totalOriginalSize_ += SizeOf(IdAt(i), false);
  }
  return totalOriginalSize_;
}

// The size of the first file found under the archive's name, 0 when none.
std::uint64_t TArchiveList::ArcFileSize() {
  const auto found = platform::files::FindFiles(fileName_);
  return found.empty() ? 0 : found.front().size;
}

void TArchiveList::SetFileName(const std::string& value) {
  if (value != fileName_) fileName_ = value;
}

bool TArchiveList::IsSFX() {
  // Opened in mode 2; only a positive IsSFXFile result counts as yes.
  OpenedArchive archive(*archive_, fileName_, 2);
  if (!archive.Handle()) return false;
  return archive_->IsSFXFile(archive.Handle()) > 0;
}

// The static callback given to the library; context is the list stored in StartNotify, and state
// is narrowed to the message parameter's width.
int TArchiveList::Notified(void* context, std::uint32_t message, std::uint64_t state,
                           EXTRACTINGINFO* info) {
  // Nothing may unwind into the library: any escape cancels the command.
  try {
    TArcMessage msg{message, static_cast<std::uintptr_t>(state), info, 0};
    static_cast<TArchiveList*>(context)->WndProc(msg);
    return msg.Result != 0 ? 1 : 0;
  } catch (...) {
    return 1;
  }
}

// The window record is made once and reused; each call replaces the handler, and the result tells
// whether the library took the window.
bool TArchiveList::StartNotify(TNotifyHandler handler) {
  if (!notifyWindow_) {
    notifyWindow_ = std::make_unique<ArcOwnerWindow>();
    notifyWindow_->context = this;
    notifyWindow_->message = ArcExtractMessage;
    notifyWindow_->callback = &TArchiveList::Notified;
  }
  notifyHandler_ = std::move(handler);
  return archive_->SetOwnerWindowEx(notifyWindow_.get(), nullptr) != 0;
}

// False when notification was never started.
bool TArchiveList::StopNotify() {
  if (!notifyWindow_) return false;
  const bool killed = archive_->KillOwnerWindowEx(notifyWindow_.get()) != 0;
  notifyWindow_.reset();
  notifyHandler_ = nullptr;
  return killed;
}

// The base list offers no delete or rename; the other actions need what FileExistsAndIdle reports.
bool TArchiveList::CanMakeSFX() { return FileExistsAndIdle(); }
bool TArchiveList::CanDelete() { return false; }
bool TArchiveList::CanExtract() { return FileExistsAndIdle(); }
bool TArchiveList::CanTest() { return FileExistsAndIdle(); }
bool TArchiveList::CanList() { return FileExistsAndIdle(); }
bool TArchiveList::CanRename() { return false; }

// Empty options are refused; mode index 0 passes 1 to the library and any other passes 2, with the
// string's own buffer.
bool TArchiveList::ConfigDialog(ARC_HWND ownerWindow, std::string& options, int modeIndex) {
  if (options.empty()) return false;
  return archive_->ConfigDialog(ownerWindow, options.data(), modeIndex == 0 ? 1 : 2) != 0;
}

// Clear runs first, so a failed open or a zero GetFileCount leaves an empty list; the return is
// the new count.
int TArchiveList::List(const std::string& mask, TArcOpenFlags flags) {
  const std::uint32_t mode = OpenMode(flags);
  Clear();
  CursorModeOff cursorMode(*archive_);
  ScreenCursor cursor;
  const int fileCount = archive_->GetFileCount(fileName_);
  if (fileCount > 0) {
    cursor.ShowHourglass();
    OpenedArchive archive(*archive_, fileName_, mode);
    if (archive.Handle()) {
      INDIVIDUALINFO info{};
      for (int found = archive_->FindFirst(archive.Handle(), mask, &info); found == 0;
           found = archive_->FindNext(archive.Handle(), &info)) {
        std::unique_ptr<TArchiveItem> item = CreateItem(info);
        item->SetAttributes(static_cast<std::uint32_t>(archive_->GetAttribute(archive.Handle())));
        bool accept = true;
        // OnAccept may set accept to false, and the member is then dropped before it is stored.
        if (OnAccept) OnAccept(item.get(), accept);
        if (accept) Append(std::move(item));
        // Zeroing between matches keeps a shorter name from carrying bytes of the one before.
        info = INDIVIDUALINFO{};
      }
      // The library's totals replace any partial sums left from Append.
      totalOriginalSize_ = archive_->GetArcOriginalSize(archive.Handle());
      totalCompressedSize_ = archive_->GetArcCompressedSize(archive.Handle());
    }
  }
  return Count();
}

// An output buffer is handed over only when it has room, its size given as the limit; a null or
// empty one runs the command with none.
int TArchiveList::RunCommand(IArchive& archive, ARC_HWND ownerWindow, std::vector<char>* output,
                             const std::string& commandLine) {
  if (output && !output->empty()) {
    return archive.Execute(ownerWindow, commandLine, output->data(),
                           static_cast<std::uint32_t>(output->size()));
  }
  return archive.Execute(ownerWindow, commandLine, nullptr, 0);
}

int TArchiveList::Execute(ARC_HWND ownerWindow, int, std::vector<char>* output,
                          const std::string& commandLine) {
  CursorModeOff cursorMode(*archive_);
  return RunCommand(*archive_, ownerWindow, output, commandLine);
}

// count grows across calls, and a member matching two masks is counted and named once per mask;
// names are converted from CP932 to UTF-8.
void TArchiveList::AppendMatches(HARC handle, const std::string& mask,
                                 std::vector<std::string>* names, int& count) {
  INDIVIDUALINFO info{};
  for (int found = archive_->FindFirst(handle, mask, &info); found == 0;
       found = archive_->FindNext(handle, &info)) {
    ++count;
    if (names) names->push_back(platform::text::Cp932ToUtf8(RecordPath(info)));
    info = INDIVIDUALINFO{};
  }
}

// One open serves all masks; a failed open gives 0.
int TArchiveList::CountMatches(const std::vector<std::string>& masks, TArcOpenFlags flags,
                               std::vector<std::string>* names) {
  OpenedArchive archive(*archive_, fileName_, OpenMode(flags));
  if (!archive.Handle()) return 0;
  int count = 0;
  for (const std::string& mask : masks) AppendMatches(archive.Handle(), mask, names, count);
  return count;
}

int TArchiveList::CountMatchesOf(const std::vector<std::string>& masks,
                                 std::vector<std::string>* names, TArcOpenFlags flags) {
  return CountMatches(masks, flags, names);
}

// Keys are fetched through Items, which makes an object for every member; the direction multiplies
// each comparison, so -1 reverses it; the result becomes order_. stNoSort keeps the order but
// still calls OnSort, while an empty list returns before OnSort.
void TArchiveList::Sort(TArcSortType sortType) {
  if (Count() == 0) return;
  if (sortType != stNoSort) {
    const int direction = sortDirections_[sortType];
    std::vector<SortEntry> entries;
    entries.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) entries.push_back(SortKey(Items(i), sortType));
    // std::sort is not stable; text keys break ties by their bytes, but equal numeric keys may
    // land in any order.
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
      return CompareKeys(a, b, sortType) * direction < 0;
    });
    std::vector<std::uint32_t> sorted(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) sorted[i] = entries[i].item->listId_;
    order_ = std::move(sorted);
  }
  if (OnSort) OnSort(this);
}

void TArchiveList::ResetSortOrder() { sortDirections_.fill(1); }

int TArchiveList::SortDirection(TArcSortType key) const {
  return key == stNoSort ? 1 : sortDirections_[key];
}

void TArchiveList::SetSortDirection(TArcSortType key, int direction) {
  // Any negative direction becomes -1 and anything else 1: -5 gives -1, 0 gives 1.
  if (key != stNoSort) sortDirections_[key] = direction < 0 ? -1 : 1;
}

// Reached from a member's SetSelected, which calls it only on a change, so a member is never added
// twice.
void TArchiveList::SelectItem(TArchiveItem* item) {
  selectedSize_ += item->OriginalSize();
  selection_.push_back(item);
  if (OnSelChange) OnSelChange(this, item);
}

void TArchiveList::UnselectItem(TArchiveItem* item) {
  selectedSize_ -= item->OriginalSize();
  // A member is in the selection once; looking from the end makes undoing
  // a large selection in reverse order cheap.
  const auto it = std::find(selection_.rbegin(), selection_.rend(), item);
  if (it != selection_.rend()) selection_.erase(std::next(it).base());
  if (OnSelChange) OnSelChange(this, item);
}

// The size always resets, but OnSelChange fires, with a null member, only when something was
// selected.
void TArchiveList::ClearSelection() {
  selectedSize_ = 0;
  if (selection_.empty()) return;
  selection_.clear();
  if (OnSelChange) OnSelChange(this, nullptr);
}

// The first selected member wins, then the focused one; a member IndexOf no longer finds (-1) is
// clamped to index 0.
int TArchiveList::CurrentIndex() const {
  if (!selection_.empty()) return std::max(IndexOf(selection_.front()), 0);
  if (focusedItem_) return std::max(IndexOf(focusedItem_), 0);
  return 0;
}

bool TArchiveList::ArchiveFileExists() const { return platform::files::FileExists(fileName_); }

bool TArchiveList::CheckVersion() {
  return VersionAtLeast(ArchiveFormatOf(ArchiveType()).minimumVersion);
}

bool TArchiveList::VersionAtLeast(unsigned minimum) {
  // Only the low 16 bits of the library's version are compared with the minimum from the format
  // table.
  return static_cast<std::uint16_t>(archive_->GetVersion()) >= minimum;
}

// which 0 asks the access time, 1 the creation time and any other value the write time; a failed
// open gives 0.
TDateTime TArchiveList::LibraryArcTime(int which) {
  OpenedArchive archive(*archive_, fileName_, 2);
  if (!archive.Handle()) return 0;
  ArcFileTime time{};
  bool ok = false;
  switch (which) {
    case 0:
      ok = archive_->GetArcAccessTimeEx(archive.Handle(), &time) != 0;
      break;
    case 1:
      ok = archive_->GetArcCreateTimeEx(archive.Handle(), &time) != 0;
      break;
    default:
      ok = archive_->GetArcWriteTimeEx(archive.Handle(), &time) != 0;
      break;
  }
  return FileTimeOrZero(ok, time);
}

// ---------------------------------------------------------------------------
// Per-format lists

TDateTime TLhaArchiveList::ArcAccessTime() { return LibraryArcTime(0); }
// LHA and YZ1 lists take the archive times from the library's own queries instead of the file
// system.
TDateTime TLhaArchiveList::ArcCreateTime() { return LibraryArcTime(1); }
TDateTime TLhaArchiveList::ArcWriteTime() { return LibraryArcTime(2); }
TDateTime TYz1ArchiveList::ArcAccessTime() { return LibraryArcTime(0); }
TDateTime TYz1ArchiveList::ArcCreateTime() { return LibraryArcTime(1); }
TDateTime TYz1ArchiveList::ArcWriteTime() { return LibraryArcTime(2); }

}  // namespace archive
