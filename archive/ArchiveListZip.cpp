// The ZIP member list: reading through the UnZip library, and creating,
// adding and deleting through the Zip library.
#include "archive/ArchiveList.h"

namespace archive {

TZipArchiveList::TZipArchiveList(std::string fileName, bool ownsItems,
                                 std::shared_ptr<IArchive> archive)
    : TArchiveList(std::move(fileName), ownsItems, std::move(archive)),
      zipArchive_(std::make_shared<TArchive>(ZipCreatorDllName, ZipCreatorDllPrefix)) {}

bool TZipArchiveList::IsBusy() {
  return archive_->GetRunning() != 0 || zipArchive_->GetRunning() != 0;
}

int TZipArchiveList::ExecuteZip(ARC_HWND ownerWindow, const std::string& commandLine,
                                std::vector<char>* output) {
  return RunCommand(*zipArchive_, ownerWindow, output, commandLine);
}

}  // namespace archive
