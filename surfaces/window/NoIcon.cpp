// The first build of the program, the one that draws its icon, has none.
#include "surfaces/window/WindowIcon.h"

namespace orbivane::platform {

IconPicture ProgramIcon() {
  return {};
}

}  // namespace orbivane::platform
