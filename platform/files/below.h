// Writing below a folder and nowhere else: every level under it is opened
// with O_NOFOLLOW, so no link, found there or made there, leads out; files
// are written under a spare name (platform/files/spare.h) and take their
// own name when whole.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The folder `name` in `parentFd`, never through a link; made when
// missing and `create`. -1 with errno otherwise (ELOOP: a link is there).
int OpenFolderAt(int parentFd, const std::string& name, bool create);

// The first `count` parts below `baseFd`, each level as OpenFolderAt
// opens it; a descriptor of its own (the caller closes it), or -1 with
// errno and `failedLevel` the index of the part that could not be opened.
int OpenFolderBelow(int baseFd, const std::vector<std::string>& parts, std::size_t count,
                    bool create, std::size_t& failedLevel);

// Whether `windowsPath` names a folder below `windowsFolder` that is
// reached from it through no link (the folder's own path may hold links).
bool IsFolderBelowThroughNoLink(std::string_view windowsFolder, std::string_view windowsPath);

// Whether a link made at `linkParts` (below a base folder) with this
// target points below the base: relative, with ".." only at its start and
// no more of them than the link has folders above it.
bool LinkStaysBelow(const std::vector<std::string>& linkParts, std::string_view target);

// Bytes free for an unprivileged user on the file system that holds the
// path, or its nearest existing folder; false when nothing tells.
bool FreeSpaceAt(const std::string& posixPath, std::uint64_t& bytes, std::uint64_t& blockSize);

}  // namespace platform::files
