// The format table against the libraries we build: a row that names a
// library file, a prefix or a minimum version the library does not have
// would make the control refuse every archive of that format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/ArchiveDetect.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchiveInterface.h"
#include "platform/dynlib/dynlib.h"

namespace archive {
namespace {

namespace fs = std::filesystem;

TEST(ArchiveFormats, EachBuiltLibraryExportsItsRowsPrefixAndVersion) {
  int built = 0;
  for (int type = atLha; type < ArchiveTypeCount; ++type) {
    const TArchiveFormat& format = ArchiveFormatOf(static_cast<TArchiveType>(type));
    ASSERT_EQ(format.type, type);
    if (!fs::exists(fs::path(TOBRIN_BIN_DIR) / format.dllName)) continue;
    ++built;
    SCOPED_TRACE(format.dllName);
    IArchivePtr binding = CreateArchiver(format.type);
    ASSERT_NE(binding, nullptr);
    const platform::dynlib::Module library = binding->GetDllHandle();
    ASSERT_NE(library, nullptr);
    const std::string prefix = format.prefix;
    for (const char* name : {"", "GetVersion", "CheckArchive", "OpenArchive", "FindFirst",
                             "FindNext", "CloseArchive", "SetOwnerWindowEx"}) {
      EXPECT_NE(platform::dynlib::GetProcAddress(library, prefix + name), nullptr) << prefix + name;
    }
    EXPECT_GE(binding->GetVersion(), format.minimumVersion);
  }
  // LHA, CAB, TAR, RAR and ZIP are ours.
  EXPECT_EQ(built, 5);
}

TEST(ArchiveFormats, RowsAgreeWithDetectionAndTheControlsOffer) {
  for (int type = atNone; type < ArchiveTypeCount; ++type) {
    const TArchiveFormat& format = ArchiveFormatOf(static_cast<TArchiveType>(type));
    SCOPED_TRACE(type);
    std::string extensions = format.extensions;
    for (std::size_t at = 0; at < extensions.size();) {
      const std::size_t end = std::min(extensions.find(' ', at), extensions.size());
      const std::string ext = extensions.substr(at, end - at);
      EXPECT_EQ(ArchiveTypeFromExt("name" + ext), format.type) << ext;
      EXPECT_EQ(ArchiveTypeFromExt("name" + ext + "x"), atNone) << ext;
      at = end + 1;
    }
    ASSERT_EQ(std::string(format.offered).size(), 6u);
    // An offered operation needs options to build its command line, and a
    // listed archive a library to list it with.
    if (std::string(format.offered) != "000000") {
      EXPECT_NE(format.options, nullptr);
      EXPECT_NE(format.createList, nullptr);
    }
    EXPECT_EQ(format.folderSwitch.isOn == nullptr, format.folderSwitch.turn == nullptr);
  }
  EXPECT_EQ(&ArchiveFormatOf(static_cast<TArchiveType>(ArchiveTypeCount)),
            &ArchiveFormatOf(atNone));
}

}  // namespace
}  // namespace archive
