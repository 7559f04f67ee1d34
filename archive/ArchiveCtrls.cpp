/*
 * Wraps one opened archive so callers can list, sort, extract and compress it, and mirrors every
 * change to an optional list view through a link object. SetFileName detects the type, builds a
 * TArchiveList for it, and reports failures through the control's events. RunCommand checks state
 * and options, then builds a command line from the format's options and a TArchiveStrings, and
 * runs it through Execute. DoStart and DoEnd bracket each command. Between them the list's
 * progress messages arrive in WMArcExtract, and silent mode stays forced on. DoEnd restores it.
 */
#include "archive/ArchiveCtrls.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveDetect.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchiveInterface.h"
#include "archive/ArchiveNotify.h"
#include "archive/ArchivePlatform.h"
#include "archive/ArchiveStrings.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace archive {

namespace {

// Result passed to DoEnd when the command throws before Execute returns a value.
constexpr std::int32_t kNotReached = 0x8000;
// Results of Extract, ExtractList, Compress and RunCommand: 0 success, 1 a command already
// running, 2 refused or failed, 3 the format offers no options for the operation.
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kBusy = 1;
constexpr std::uint8_t kFailed = 2;
constexpr std::uint8_t kNoOptions = 3;

// Text of a fixed zero-terminated field of the progress record (CP932),
// as UTF-8 like every other text the control hands out.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // Stops at the first zero or at N, so a field filled to its end without a terminator is still
  // read only within its bounds.
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return platform::text::Cp932ToUtf8(std::string_view(field, length));
}

// Percent of a file written so far, in 64 bits and never above 100.
std::uint8_t PercentDone(const EXTRACTINGINFO& info) {
  const std::uint64_t size = info.dwFileSize;
  // An empty file reports 0 rather than dividing by zero.
  if (size == 0) return 0;
  // Worked in 64 bits: 3,000,000,000 written of 4,000,000,000 gives 75, where a 32-bit product of
  // 3,000,000,000 times 100 would wrap. A write size beyond the file size, say 120 percent, is
  // clamped to 100.
  const std::uint64_t percent = static_cast<std::uint64_t>(info.dwWriteSize) * 100 / size;
  return static_cast<std::uint8_t>(std::min<std::uint64_t>(percent, 100));
}

}  // namespace

// ---------------------------------------------------------------------------
// List-view link

TArchiveListViewLink::~TArchiveListViewLink() {
  // Tells the control to drop its pointer to this view and its list callbacks, which capture this
  // view, before the view goes away.
  if (control_) control_->ForgetListView();
}

void TArchiveListViewLink::SetArchiveControl(TArchiveControl* control) {
  // Detaching from the old control calls ForgetListView and ArchiveChanged on this view. Attaching
  // then links it to the new control, and a null control only detaches.
  if (control == control_) return;
  if (control_) control_->SetArchiveListView(nullptr);
  if (control) control->SetArchiveListView(this);
}

// ---------------------------------------------------------------------------
// Construction

TArchiveControl::TArchiveControl() {
  // Every format with options gets a hook that routes its switch text through DoSwitch, and from
  // there to OnSwitch.
  for (const TArchiveFormat& format : ArchiveFormats()) {
    if (format.options == nullptr) continue;
    format.options(*this)->SwitchHook = [this](TArchiveOptions& sender, TArcOperation operation,
                                               std::string& switches) {
      DoSwitch(sender, operation, switches);
    };
  }
}

TArchiveControl::~TArchiveControl() {
  if (listView_) {
    // Unlinks first, so that ArchiveChanged runs on a view that no longer points at a control
    // being destroyed.
    TArchiveListViewLink* view = listView_;
    ForgetListView();
    view->ArchiveChanged();
  }
  archiveList_.reset();
}

// ---------------------------------------------------------------------------
// Properties

void TArchiveControl::ForgetListView() {
  if (!listView_) return;
  // Clears both sides of the link, and unhooks the list's callbacks because they capture the view
  // pointer.
  listView_->control_ = nullptr;
  listView_ = nullptr;
  if (archiveList_) {
    archiveList_->OnSelChange = nullptr;
    archiveList_->OnSort = nullptr;
  }
}

void TArchiveControl::SetArchiveListView(TArchiveListViewLink* view) {
  if (view == listView_) return;
  if (listView_) {
    TArchiveListViewLink* old = listView_;
    ForgetListView();
    old->ArchiveChanged();
  }
  if (view) {
    // A view shows one control at a time.
    if (view->control_) view->control_->ForgetListView();
    listView_ = view;
    view->control_ = this;
    // An archive already open starts sending selection and sort events to the new view.
    if (archiveList_) BindList(*archiveList_);
    view->ArchiveChanged();
  }
}

void TArchiveControl::SetAutomatic(bool value) {
  // Lists the archive only on a change from off to on, so setting true twice lists once.
  const bool switchedOn = value && !automatic_;
  automatic_ = value;
  if (switchedOn) List("*.*", 0);
}

std::string TArchiveControl::ResponseFile() const {
  // An empty setting falls back to Response.txt.
  return responseFile_.empty() ? std::string("Response.txt") : responseFile_;
}

// Collects the options objects of formats marked to follow the control's silent mode and registry
// setting.
std::vector<TArchiveOptions*> TArchiveControl::SilentModeOptions() {
  std::vector<TArchiveOptions*> options;
  for (const TArchiveFormat& format : ArchiveFormats()) {
    if (format.options != nullptr && format.followsSilentMode)
      options.push_back(format.options(*this));
  }
  return options;
}

void TArchiveControl::SetSilentMode(bool value) {
  silentMode_ = value;
  for (TArchiveOptions* options : SilentModeOptions()) options->SilentMode = value;
}

void TArchiveControl::SetUseRegistrySetting(bool value) {
  useRegistrySetting_ = value;
  for (TArchiveOptions* options : SilentModeOptions()) options->UseRegistrySetting = value;
}

void TArchiveControl::SetSortType(TArcSortType value) {
  sortType_ = value;
  // stNoSort only records the setting. Any other key resets the list's order and sorts at once.
  if (value != stNoSort && archiveList_) {
    archiveList_->ResetSortOrder();
    archiveList_->Sort(value);
  }
}

void TArchiveControl::SetSupportArchives(TSupportArchives value) {
  // Bits for archive types outside kAllSupportArchives are dropped.
  supportArchives_ = TSupportArchives::FromMask(value.Mask() & kAllSupportArchives.Mask());
}

// ---------------------------------------------------------------------------
// The archive

std::string TArchiveControl::FileName() const {
  return archiveList_ ? archiveList_->GetFileName() : std::string();
}

int TArchiveControl::Count() const { return archiveList_ ? archiveList_->Count() : 0; }

TArchiveItem* TArchiveControl::Items(int index) const {
  return archiveList_ ? archiveList_->Items(index) : nullptr;
}

bool TArchiveControl::Busy() const { return archiveList_ && archiveList_->IsBusy(); }

TArchiveType TArchiveControl::ArchiveType() const {
  return archiveList_ ? archiveList_->ArchiveType() : atNone;
}

void TArchiveControl::SetFileName(const std::string& value) {
  // Reopening the same name, or any change while a command runs, is ignored.
  if (value == FileName() || Busy()) return;
  // The old list goes first, so a failed open leaves no archive open.
  archiveList_.reset();
  try {
    OpenArchive(value);
  } catch (...) {
    // Listeners hear of the closed archive even when opening throws.
    Changed();
    throw;
  }
  Changed();
}

void TArchiveControl::OpenArchive(const std::string& value) {
  // An empty name closes the archive and opens nothing.
  if (value.empty()) return;
  RequireAnsiText(value);
  try {
    const bool exists = platform::files::FileExists(value);
    // Detection releases its archiver before the list makes its own; one
    // held across both keeps the library mapped instead of loading it twice.
    const IArchivePtr keepLoaded = exists ? CreateArchiver(ArchiveTypeFromExt(value)) : nullptr;
    // An existing file is checked by the archiver library. A name not yet on disk is typed by its
    // extension alone, so a list can be made for an archive that compressing will create.
    const TArchiveType type = exists ? DetectType(value) : ArchiveTypeFromExt(value);
    if (type != atNone && supportArchives_.Contains(type)) {
      archiveList_ = CreateArchiveList(value, type);
      // A new file is not listed, since it has no members yet.
      if (exists && automatic_) ListMembers("*.*", 0);
    } else {
      DoInvalid(value);
    }
  } catch (const EArchiverDLLError&) {
    // Missing libraries and versions that are too old are reported through events, not thrown.
    // Every other exception still clears the list and propagates.
    archiveList_.reset();
    DoDllNotInstalled(value);
  } catch (const EArchiverVersion&) {
    archiveList_.reset();
    DoVersionError(value);
  } catch (...) {
    archiveList_.reset();
    throw;
  }
}

TArchiveType TArchiveControl::DetectType(const std::string& fileName) {
  // The LHA broken-header setting lets an .lzh that fails the normal check be tried again in a
  // lenient mode.
  const TArchiveType type = DetectArchiveTypeWithFallback(fileName, lhaOptions_.IgnoreBrokenHeader);
  return supportArchives_.Contains(type) ? type : atNone;
}

std::unique_ptr<TArchiveList> TArchiveControl::CreateArchiveList(const std::string& fileName,
                                                                 TArchiveType type) {
  IArchivePtr archiver = CreateArchiver(type);
  const auto createList = ArchiveFormatOf(type).createList;
  // A format without a list factory gives no list. OpenArchive then keeps no archive, without
  // calling DoInvalid.
  if (createList == nullptr) return nullptr;
  std::unique_ptr<TArchiveList> list = createList(fileName, archiver);
  // A list whose library did not load is refused here, and OpenArchive turns this into
  // OnDllNotInstalled.
  if (!list->Archive()->GetDllHandle()) throw EArchiverDLLError(SDllNotLoaded);
  if (versionCheck_ && !list->CheckVersion()) throw EArchiverVersion(SDllTooOld);
  list->OnAccept = [this](TArchiveItem* item, bool& accept) { DoList(item, accept); };
  BindList(*list);
  return list;
}

void TArchiveControl::BindList(TArchiveList& list) {
  TArchiveListViewLink* view = listView_;
  // Without a view the list keeps whatever handlers it has.
  if (!view) return;
  list.OnSelChange = [view](TArchiveList* sender, TArchiveItem* item) {
    view->SelectionChanged(sender, item);
  };
  list.OnSort = [view](TArchiveList* sender) { view->ListSorted(sender); };
}

void TArchiveControl::List(const std::string& mask, TArcOpenFlags flags) {
  // With no archive open nothing is listed and no change is announced.
  if (!archiveList_) return;
  ListMembers(mask, flags);
  Changed();
}

void TArchiveControl::ListMembers(const std::string& mask, TArcOpenFlags flags) {
  // The control's accept rule keeps no pointer to an item; an OnList
  // handler may.
  archiveList_->SetAcceptKeepsNoItem(!OnList);
  archiveList_->List(mask, flags);
}

void TArchiveControl::Sort(TArcSortType key) {
  if (Count() == 0 || key == stNoSort) return;
  TArchiveList& list = *archiveList_;
  const int direction = list.SortDirection(key);
  // Repeating the current key flips the direction before sorting, so this sort already runs
  // reversed. A new key sorts with its stored direction, and the flip after it takes effect only
  // on the next Sort of that key. sortType_ itself is not changed here.
  if (key == sortType_) {
    list.SetSortDirection(key, -direction);
    list.Sort(key);
  } else {
    list.Sort(key);
    list.SetSortDirection(key, -direction);
  }
}

// ---------------------------------------------------------------------------
// Capabilities and options

bool TArchiveControl::CanCompress() { return archiveList_ && archiveList_->CanCompress(); }
bool TArchiveControl::CanMakeSFX() { return archiveList_ && archiveList_->CanMakeSFX(); }
bool TArchiveControl::CanDelete() { return archiveList_ && archiveList_->CanDelete(); }
bool TArchiveControl::CanExtract() { return archiveList_ && archiveList_->CanExtract(); }
bool TArchiveControl::CanTest() { return archiveList_ && archiveList_->CanTest(); }
bool TArchiveControl::CanList() { return archiveList_ && archiveList_->CanList(); }

bool TArchiveControl::GetOptions(TArcOperation operation, TArchiveOptions*& options) {
  options = nullptr;
  // Operations outside aoCompress..aoList are rejected before offered is indexed by them.
  if (operation < aoCompress || operation > aoList) return false;
  const TArchiveFormat& format = ArchiveFormatOf(ArchiveType());
  // offered holds one character per operation, and only '1' means the format supports that
  // operation with these options.
  if (format.options != nullptr && format.offered[operation] == '1')
    options = format.options(*this);
  return options != nullptr;
}

// ---------------------------------------------------------------------------
// Commands

std::uint8_t TArchiveControl::Extract(const std::string& dest,
                                      const std::vector<std::string>& masks) {
  // Unlike RunCommand, this checks the destination before looking up options, so a missing folder
  // gives 2 even when the format has no extract options.
  if (!platform::files::DirectoryExists(dest)) return kFailed;
  TArchiveOptions* options = nullptr;
  if (!GetOptions(aoExtract, options)) return kNoOptions;
  TArchiveStrings files(options, ResponseFile());
  files.SetBaseFolder(dest);
  for (const std::string& mask : masks) files.Add(mask);
  return ExtractList(dest, files);
}

std::uint8_t TArchiveControl::ExtractList(const std::string& dest,
                                          const std::vector<std::string>& files) {
  return RunCommand(aoExtract, dest, &files, nullptr, std::string());
}

std::uint8_t TArchiveControl::ExtractList(const std::string& dest, TArchiveStrings& files) {
  return RunCommand(aoExtract, dest, nullptr, &files, std::string());
}

std::uint8_t TArchiveControl::Compress(const std::vector<std::string>& files,
                                       const std::string& baseFolder) {
  return RunCommand(aoCompress, std::string(), &files, nullptr, baseFolder);
}

std::uint8_t TArchiveControl::Compress(TArchiveStrings& files, const std::string& baseFolder) {
  return RunCommand(aoCompress, std::string(), nullptr, &files, baseFolder);
}

std::uint8_t TArchiveControl::RunCommand(TArcOperation operation, const std::string& dest,
                                         const std::vector<std::string>* names,
                                         TArchiveStrings* given, const std::string& baseFolder) {
  // The checks run in a fixed order: busy, options, then compress capability or the extract
  // destination. This order decides which code comes back when several apply.
  if (Busy()) return kBusy;
  TArchiveOptions* options = nullptr;
  if (!GetOptions(operation, options)) return kNoOptions;
  const bool extracting = operation == aoExtract;
  if (!extracting && !CanCompress()) return kFailed;
  // An extract always needs its destination: the libraries would otherwise
  // work in whatever the current folder happens to be.
  if (extracting && (given ? given->BaseFolder.empty() : !platform::files::DirectoryExists(dest))) {
    return kFailed;
  }
  const std::vector<std::string> givenNames = given ? given->Names() : std::vector<std::string>();
  // Only extraction passes member names, which DoStart uses to count the files to expect.
  DoStart(operation, extracting ? (names ? names : &givenNames) : nullptr);
  std::int32_t value = kNotReached;
  try {
    std::unique_ptr<TArchiveStrings> made;
    TArchiveStrings* files = given;
    // Plain name lists are wrapped in a TArchiveStrings built from the same options, with dest as
    // its base folder.
    if (!files) {
      made = std::make_unique<TArchiveStrings>(options, ResponseFile());
      made->AddStrings(*names);
      made->SetBaseFolder(dest);
      files = made.get();
    }
    // A compress keeps a base folder the caller already set, and otherwise takes baseFolder.
    if (!extracting && files->BaseFolder.empty()) files->SetBaseFolder(baseFolder);
    value = Execute(CommandLine(operation, *options, *files), operation);
  } catch (...) {
    // DoEnd runs on both paths, so silent mode and notification set by DoStart are always undone.
    DoEnd(operation, value);
    throw;
  }
  DoEnd(operation, value);
  if (value != 0) return kFailed;
  // After a successful compress an automatic control relists, so new members appear.
  if (!extracting && automatic_) List("*.*", 0);
  return kDone;
}

std::string TArchiveControl::CommandLine(TArcOperation operation, TArchiveOptions& options,
                                         TArchiveStrings& files) {
  // The strings must have been built for the same options class as the command, or their file
  // argument could not match its switches.
  if (typeid(*files.Options) != typeid(options)) throw EInvalidOperation(SInvalidParameter);
  RequireAnsiText(files.BaseFolder);
  std::string switches;
  options.GetSwitches(operation, switches);
  // The archive name and base folder fill the placeholders of the switch text, and the file
  // argument follows. BuildFileArgument gets true for every operation except extraction.
  return FormatCommandLine(switches, {FileName(), files.BaseFolder}) +
         files.BuildFileArgument(operation != aoExtract);
}

std::int32_t TArchiveControl::Execute(const std::string& commandLine, TArcOperation operation) {
  if (!archiveList_) return -1;
  // A log buffer of bufferSize_ bytes is made only when someone handles OnLog. Otherwise the
  // libraries get a null output.
  if (OnLog) logBuffer_.assign(bufferSize_, '\0');
  struct Restore {
    std::vector<char>& buffer;
    ScreenCursor cursor;
    // The buffer is emptied when the call returns or throws, so no log is kept between commands.
    ~Restore() { buffer.clear(); }
  } restore{logBuffer_, {}};
  restore.cursor.ShowHourglass();
  const ARC_HWND owner = MainFormWindow();
  std::vector<char>* output = logBuffer_.empty() ? nullptr : &logBuffer_;
  std::int32_t value;
  const bool zipCreates =
      operation == aoCompress || operation == aoDelete || operation == aoMakeSfx;
  // ZIP operations that write the archive go through the ZIP list's own entry point. The static
  // cast relies on a ZIP archive always having a TZipArchiveList.
  if (ArchiveType() == atZip && zipCreates) {
    value = static_cast<TZipArchiveList&>(*archiveList_).ExecuteZip(owner, commandLine, output);
  } else {
    value = archiveList_->Execute(owner, operation, output, commandLine);
  }
  DoLog(operation, logBuffer_, value);
  return value;
}

// ---------------------------------------------------------------------------
// Progress bracket

bool TArchiveControl::ProgressWanted(TArcOperation operation) const {
  return (operation == aoExtract && OnExtract) || (operation == aoCompress && OnCompress);
}

void TArchiveControl::DoStart(TArcOperation operation, const std::vector<std::string>* files) {
  // A cancel from an earlier command never carries over into this one.
  CancelRequested = false;
  if (OnStart) OnStart(this, operation);
  if (!ProgressWanted(operation) || !archiveList_) return;
  ProgressCounter = 0;
  ProgressTotal = 0;
  ProgressExtracting = operation == aoExtract;
  // Extraction always notifies. Compression notifies only when its format reports progress.
  const bool notify = ProgressExtracting || ArchiveFormatOf(ArchiveType()).reportsCompressProgress;
  if (ProgressExtracting && files) {
    // The extract total is counted from the archive's members that match the given masks. A
    // compress total instead grows with each message whose WParam is 5.
    ProgressTotal = static_cast<std::uint32_t>(
        archiveList_->CountMatchesOf(*files, nullptr, OpenFlag(0) | OpenFlag(2)));
  }
  if (!notify) return;
  SavedSilentMode = silentMode_;
  // Silent mode is forced on, and the previous setting is saved for DoEnd, even when notification
  // never starts below.
  SetSilentMode(true);
  silentForced_ = true;
  // An extraction that matches nothing starts no notification.
  if (ProgressExtracting && ProgressTotal == 0) return;
  archiveList_->StartNotify([this](TArcMessage& message) { WMArcExtract(message); });
  notifyStarted_ = true;
}

void TArchiveControl::DoEnd(TArcOperation operation, std::int32_t resultCode) {
  // Undo what DoStart did even when the handler throws.
  struct EndBracket {
    TArchiveControl& control;
    // Each step is undone only if DoStart did it, and its flag is cleared first, so a second DoEnd
    // changes nothing.
    ~EndBracket() {
      if (control.silentForced_) {
        control.silentForced_ = false;
        control.SetSilentMode(control.SavedSilentMode);
      }
      if (control.notifyStarted_) {
        control.notifyStarted_ = false;
        if (control.archiveList_) control.archiveList_->StopNotify();
      }
    }
  } bracket{*this};
  if (OnEnd) OnEnd(this, operation, resultCode);
}

void TArchiveControl::WMArcExtract(TArcMessage& message) {
  // Other messages are ignored and their Result is left untouched.
  if (message.Msg != ArcExtractMessage) return;
  const EXTRACTINGINFO* info = message.LParam;
  if (info) {
    const auto report = [&](std::uint8_t percent) {
      if (ProgressExtracting) {
        DoExtractProgress(FieldText(info->szSourceFileName), ProgressCounter, ProgressTotal,
                          percent, CancelRequested);
      } else {
        DoCompressProgress(FieldText(info->szDestFileName), ProgressCounter, ProgressTotal, percent,
                           CancelRequested);
      }
    };
    switch (message.WParam) {
      // WParam 0 counts one more file and reports it at 0%. WParam 1 reports the share of the
      // current file written so far. WParam 5, while compressing, raises the total.
      case 0:
        ++ProgressCounter;
        report(0);
        break;
      case 1:
        report(PercentDone(*info));
        break;
      case 5:
        if (!ProgressExtracting) ++ProgressTotal;
        break;
      default:
        break;
    }
  }
  // A nonzero Result passes a cancel set by a progress handler back to the library.
  message.Result = CancelRequested ? 1 : 0;
}

void TArchiveControl::DoCompressProgress(const std::string& fileName, std::uint32_t counter,
                                         std::uint32_t total, std::uint8_t fileDone, bool& cancel) {
  if (OnCompress) OnCompress(this, fileName, counter, total, fileDone, cancel);
}

void TArchiveControl::DoExtractProgress(const std::string& fileName, std::uint32_t counter,
                                        std::uint32_t total, std::uint8_t fileDone, bool& cancel) {
  if (OnExtract) OnExtract(this, fileName, counter, total, fileDone, cancel);
}

// ---------------------------------------------------------------------------
// Events

void TArchiveControl::DoList(TArchiveItem* item, bool& accept) {
  // The format's rule sets the default answer, and an OnList handler may still overrule it.
  switch (ArchiveFormatOf(ArchiveType()).accept) {
    case TAcceptRule::NoFolders:
      accept = (item->Attributes() & platform::files::kAttrDirectory) == 0;
      break;
    case TAcceptRule::Named:
      accept = item->HasFileName();
      break;
    case TAcceptRule::NoMember:
      accept = false;
      break;
  }
  if (OnList) OnList(this, item, accept);
}

void TArchiveControl::DoDllNotInstalled(const std::string& fileName) {
  if (OnDllNotInstalled) OnDllNotInstalled(this, fileName);
}

void TArchiveControl::Changed() {
  if (listView_) listView_->ArchiveChanged();
  if (OnChange) OnChange(this);
}

void TArchiveControl::DoInvalid(const std::string& fileName) {
  if (OnInvalid) OnInvalid(this, fileName);
}

void TArchiveControl::DoLog(TArcOperation operation, const std::vector<char>& log,
                            std::int32_t resultCode) {
  if (OnLog) OnLog(this, operation, log, resultCode);
}

void TArchiveControl::DoSwitch(TArchiveOptions&, TArcOperation operation, std::string& switches) {
  if (OnSwitch) OnSwitch(this, operation, switches);
}

void TArchiveControl::DoVersionError(const std::string& fileName) {
  if (OnVersionError) OnVersionError(this, fileName);
}

}  // namespace archive
