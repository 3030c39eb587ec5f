// A shell file must not see the formula engine, which builds on the shell.
#include "formula/formula_engine.h"
