#include "platform/Surface.h"

namespace orbivane::platform {

DisplayReport MachineReport(Adapter adapter) {
  DisplayReport report;
  report.adapter = adapter;
  switch (adapter) {
    case Adapter::Monochrome:
      report.monitor = Monitor::Monochrome;
      // No type flags and no colour bits: the monochrome text mode.
      report.colourBits = 0;
      break;
    case Adapter::Cga:
      report.monitor = Monitor::Colour;
      break;
    case Adapter::Ega:
    case Adapter::Vga:
      report.monitor = Monitor::EnhancedColour;
      break;
  }
  return report;
}

}  // namespace orbivane::platform
