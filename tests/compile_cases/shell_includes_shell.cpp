// A shell file may include the shell's and the platform's headers.
#include "platform/framebuffer.h"
#include "shell/shell_context.h"
