// The running program's own file, as a POSIX path.
#pragma once

#include <string>

namespace platform::files {

// The program's file with links resolved; empty when the system does not
// say. Right also when the program was started through the dynamic loader
// ("ld-linux.so PROGRAM", how a disc without exec bits starts its runner).
std::string ProgramFile();

}  // namespace platform::files
