// The command line read by each library's switch conventions.
#include <string>
#include <string_view>

#include "archivers/core/engine.h"

namespace archivers {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

// Last of the given switches present ("-x0" / "-x1"), or empty.
std::string LastOf(const ParsedCommand& command, std::initializer_list<std::string_view> options) {
  std::string found;
  for (const std::string& s : command.switches) {
    for (std::string_view option : options) {
      if (s == option) found = s;
    }
  }
  return found;
}

// Only a single digit counts: an empty value ("-z" alone), "12" or a letter gives the fallback.
int LevelFrom(const std::optional<std::string>& text, int fallback) {
  if (!text || text->empty() || text->size() > 1 || (*text)[0] < '0' || (*text)[0] > '9') {
    return fallback;
  }
  return (*text)[0] - '0';
}

}  // namespace

// Each format reads its own switches into the plan. Where several checks set the kind, the last
// match wins, so a CAB line with both -x and -t tests. A kind that nothing matches stays as
// CommandPlan sets it.
CommandPlan PlanCommand(const FormatSpec& spec, const ParsedCommand& command) {
  using Kind = CommandPlan::Kind;
  CommandPlan plan;
  switch (spec.kind) {
    case FormatKind::Lha: {
      // The LHA word is compared without case; the other formats match switches and words exactly.
      std::string word = Lower(command.word);
      if (word == "e" || word == "x") plan.kind = Kind::Extract;
      if (word == "l" || word == "v") plan.kind = Kind::List;
      if (word == "t") plan.kind = Kind::Test;
      std::string folders = LastOf(command, {"-x", "-x0", "-x1"});
      // With word x, folders are kept unless the last of -x, -x0, -x1 is -x0; with any other word
      // only -x or -x1 keeps them, so "e" alone flattens.
      plan.keepFolders = word == "x" ? folders != "-x0" : folders == "-x" || folders == "-x1";
      std::string overwrite = LastOf(command, {"-c", "-c0", "-c1"});
      // -c or -c1 overwrites always; no switch or -c0 overwrites only older files.
      plan.overwrite =
          overwrite == "-c" || overwrite == "-c1" ? OverwriteRule::Always : OverwriteRule::IfNewer;
      break;
    }
    case FormatKind::Cab:
      if (command.HasSwitch("-x")) plan.kind = Kind::Extract;
      if (command.HasSwitch("-l")) plan.kind = Kind::List;
      if (command.HasSwitch("-t")) plan.kind = Kind::Test;
      // -a or -f overrides any other kind with Unsupported.
      if (command.HasSwitch("-a") || command.HasSwitch("-f")) plan.kind = Kind::Unsupported;
      plan.keepFolders = !command.HasSwitch("-j");
      // Existing files are kept only with -n and no -o.
      plan.overwrite = command.HasSwitch("-n") && !command.HasSwitch("-o") ? OverwriteRule::Never
                                                                           : OverwriteRule::Always;
      break;
    case FormatKind::Tar:
      if (command.HasSwitch("-x") || command.word == "x") plan.kind = Kind::Extract;
      if (command.HasSwitch("-l") || command.HasSwitch("-t")) plan.kind = Kind::List;
      if (command.HasSwitch("-c")) plan.kind = Kind::Compress;
      // Folders are kept unless --use-directory=0 is given; a missing switch counts as 1.
      plan.keepFolders = command.SwitchValue("--use-directory=").value_or("1") != "0";
      if (auto level = command.SwitchValue("-z")) {
        plan.filter = CommandPlan::Filter::Gzip;
        plan.level = LevelFrom(level, 6);
      }
      // Checked after -z, so with both -z and -B the plan takes bzip2, whose level defaults to 9.
      if (auto level = command.SwitchValue("-B")) {
        plan.filter = CommandPlan::Filter::Bzip2;
        plan.level = LevelFrom(level, 9);
      }
      plan.recurse = true;
      break;
    case FormatKind::Rar:
      if (command.HasSwitch("-x") || command.HasSwitch("-e")) plan.kind = Kind::Extract;
      if (command.HasSwitch("-l")) plan.kind = Kind::List;
      if (command.HasSwitch("-t")) plan.kind = Kind::Test;
      // -e extracts without folders unless -x is also present.
      plan.keepFolders = !command.HasSwitch("-e") || command.HasSwitch("-x");
      plan.overwrite = command.HasSwitch("-u") && !command.HasSwitch("-o") ? OverwriteRule::IfNewer
                                                                           : OverwriteRule::Always;
      break;
    case FormatKind::Zip:
      if (spec.compresses) {
        // The compressing library compresses unless -d asks to delete; --sfx is refused.
        plan.kind = command.HasSwitch("-d") ? Kind::Delete : Kind::Compress;
        if (command.HasSwitch("--sfx")) plan.kind = Kind::Unsupported;
        plan.keepFolders = !command.HasSwitch("-j");
        plan.recurse = command.HasSwitch("-r") || command.HasSwitch("-R");
        plan.includeHidden = command.HasSwitch("-S");
        plan.brackets = true;
        plan.level = 6;
        for (const std::string& s : command.switches) {
          // Any two-character switch ending in a digit sets the level, and the last one wins: "-9"
          // gives 9, "-0" gives 0; without one the level stays 6.
          if (s.size() == 2 && s[1] >= '0' && s[1] <= '9') plan.level = s[1] - '0';
        }
      } else {
        if (command.HasSwitch("-x")) plan.kind = Kind::Extract;
        if (command.HasSwitch("-l")) plan.kind = Kind::List;
        if (command.HasSwitch("-t")) plan.kind = Kind::Test;
        plan.keepFolders = !command.HasSwitch("-j");
        plan.overwrite = command.HasSwitch("-n") && !command.HasSwitch("-o")
                             ? OverwriteRule::Never
                             : OverwriteRule::Always;
      }
      break;
  }
  // Every library's way of keeping the files already in the destination.
  if (plan.kind == Kind::Extract && command.HasSwitch("--keep-old-files")) {
    plan.overwrite = OverwriteRule::Never;
  }
  return plan;
}

}  // namespace archivers
