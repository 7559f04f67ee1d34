// The local time zone named for the C library once at start: unnamed, it
// looks at /etc/localtime again at every mktime(), which libarchive calls
// for each ZIP header it reads (twice per member unpacked).
#pragma once

#include <string>
#include <vector>

namespace platform::shell {

// Names the zone /etc/localtime holds, as TZ=":/etc/localtime", unless TZ
// is already set. Call first in main, before any thread starts. A change
// of the machine's zone is then seen at the next start.
void PinLocalTimeZone();

// The environment for a program this process starts: its own, without
// the TZ that PinLocalTimeZone set (a program may read TZ its own way).
std::vector<std::string> StartedProgramEnvironment();

}  // namespace platform::shell
