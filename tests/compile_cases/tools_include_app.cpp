// A tool must not see the application that assembles it.
#include "app/workbench.h"
