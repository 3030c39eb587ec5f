// A shell file must not see the tools.
#include "tools/tool_layout.h"
