/*
 * SHFileOperation turns the operation's flags into a DialogObserver and hands the whole copy to
 * CopyIntoFolder, which calls back into that observer for overwrite questions, errors and
 * progress. The observer turns error codes into message text through ErrorReason and shows the
 * progress window only after a delay. The engine's outcome is copied back into the operation.
 */
#include "platform/shell/file_operation.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/files/files.h"
#include "platform/shell/copy_dialogs.h"
#include "platform/shell/copy_engine.h"

namespace platform::shell {
namespace {

// Each listed code has its own reason; every other code, such as kErrorPartialCopy or
// kErrorUnknown, falls to the general read/write message.
std::string ErrorReason(int code) {
  switch (code) {
    case kErrorFileNotFound:
      return "指定されたファイルが見つかりません。";
    case kErrorPathNotFound:
      return "指定されたパスが見つかりません。";
    case kErrorAccessDenied:
      return "アクセスが拒否されました。";
    case kErrorDiskFull:
      return "ディスクの空き領域が不足しています。";
    case DE_SAMEFILE:
      return "コピー元とコピー先のファイル名が同じです。";
    case DE_DESTSUBTREE:
      return "コピー先のフォルダは、コピー元のフォルダのサブフォルダです。";
    case DE_FLDDESTISFILE:
      return "同じ名前のファイルが既に存在します。";
    case DE_FILEDESTISFLD:
      return "同じ名前のフォルダが既に存在します。";
    case DE_INVALIDFILES:
      return "コピー元またはコピー先が指定されていません。";
    default:
      return "ファイルの読み書き中にエラーが発生しました。";
  }
}

// The shell's side of a copy: questions and errors in message boxes, the
// progress window once the copy has run for a second.
class DialogObserver : public CopyObserver {
 public:
  DialogObserver(bool showErrors, bool showProgress)
      : showErrors_(showErrors), showProgress_(showProgress) {}

  OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override {
    return AskOverwriteQuestion(question);
  }

  void ShowError(int code, const std::string& windowsPath) override {
    if (!showErrors_) return;
    // An empty path gives the bare reason, as for DE_INVALIDFILES; otherwise the displayed form of
    // the path comes before it.
    std::string text = windowsPath.empty() ? ErrorReason(code)
                                           : platform::files::ShownPath(windowsPath) +
                                                 " をコピーできません: " + ErrorReason(code);
    ShowCopyError(text);
  }

  bool Progress(std::uint64_t done, std::uint64_t total, const std::string& name) override {
    // Returning true here means a silent copy is never cancelled from progress.
    if (!showProgress_) return true;
    auto now = std::chrono::steady_clock::now();
    const ProgressTiming& timing = CopyProgressTiming();
    // Calls closer together than the interval are skipped without touching the window.
    if (now - lastUpdate_ < timing.interval) return true;
    lastUpdate_ = now;
    // The window is made once, only after the delay counted from construction; before that,
    // copying goes on.
    if (!window_ && now - start_ >= timing.delay) window_ = CreateProgressWindow();
    return !window_ || window_->Update(done, total, name);
  }

 private:
  bool showErrors_;
  bool showProgress_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  // Declared after start_, so start_ is already set when this copies it.
  std::chrono::steady_clock::time_point lastUpdate_ = start_;
  std::unique_ptr<ProgressWindow> window_;
};

}  // namespace

int SHFileOperation(FileOperation& operation) {
  // Outputs are reset first so that a reused operation carries no earlier result, even on the
  // early return.
  operation.anyOperationsAborted = false;
  operation.notCopied.clear();
  DialogObserver observer((operation.flags & FOF_NOERRORUI) == 0,
                          (operation.flags & FOF_SILENT) == 0);
  // Any function other than FO_COPY shows an error box, unless FOF_NOERRORUI is set, and copies
  // nothing.
  if (operation.func != FO_COPY) {
    observer.ShowError(DE_INVALIDFILES, "");
    return DE_INVALIDFILES;
  }
  CopyOutcome outcome = CopyIntoFolder(operation.from, operation.to,
                                       (operation.flags & FOF_NOCONFIRMATION) == 0, observer);
  operation.anyOperationsAborted = outcome.cancelled;
  operation.notCopied = std::move(outcome.notCopied);
  return outcome.code;
}

}  // namespace platform::shell
