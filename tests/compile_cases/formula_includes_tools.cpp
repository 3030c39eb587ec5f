// A formula engine file must not see the tools, which build on it.
#include "tools/tool_context.h"
