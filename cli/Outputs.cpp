#include "cli/Outputs.h"

#include "capture/file/WholeFile.h"
#include "platform/Messages.h"

namespace orbivane::cli {

std::string OutputsProblem(const Options& options) {
  using platform::Printable;
  using platform::TargetProblem;
  if (options.screenshot) {
    if (std::string problem = TargetProblem(*options.screenshot); !problem.empty()) {
      return "cannot write " + Printable(*options.screenshot) + ": " + problem;
    }
  }
  if (options.record) {
    if (std::string problem = TargetProblem(*options.record); !problem.empty()) {
      return "cannot record to " + Printable(*options.record) + ": " + problem;
    }
  }
  if (options.screenshot && options.record &&
      platform::SameFile(*options.screenshot, *options.record)) {
    return "--screenshot and --record name the same file: " + Printable(*options.record);
  }
  return {};
}

}  // namespace orbivane::cli
