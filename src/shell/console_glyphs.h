// The glyphs taken from the console font at build time, in CP866 order.
// Characters the console font lacks are blank here; text_font() puts the
// hand-drawn ones in their place.
#pragma once

#include "shell/fonts.h"

namespace workbench {

// Defined in the source that psf_to_cpp generates.
const FontTable& console_text_glyphs();

}  // namespace workbench
