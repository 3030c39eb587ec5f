// The tools' mathematics is pure: it sees no screen and no formula slot.
#include "formula/evaluator.h"
