/*
 * Pins TZ to the local-time file at start, only when no TZ was inherited, and records that in an
 * atomic flag. StartedProgramEnvironment copies environ minus exactly that entry, so started
 * programs get TZ as this process received it.
 */
#include "platform/shell/time_zone.h"

#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <string_view>

extern char** environ;

namespace platform::shell {
namespace {

constexpr const char* kPinnedZone = ":/etc/localtime";
std::atomic<bool> pinned{false};

// Whether `entry` ("NAME=value") is the TZ that this process set itself.
bool IsPinnedZone(const char* entry) {
  constexpr std::string_view kName = "TZ=";
  return pinned && std::strncmp(entry, kName.data(), kName.size()) == 0 &&
         std::strcmp(entry + kName.size(), kPinnedZone) == 0;
}

}  // namespace

void PinLocalTimeZone() {
  if (getenv("TZ") != nullptr) return;
  // The flag is set only when setenv succeeds, so otherwise nothing is filtered.
  if (setenv("TZ", kPinnedZone, 0) == 0) pinned = true;
}

std::vector<std::string> StartedProgramEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!IsPinnedZone(*entry)) entries.emplace_back(*entry);
  }
  return entries;
}

}  // namespace platform::shell
