// The distribution laws of "Статистика": still to come.
#include "tools/statistics.h"

namespace workbench {

void fit_distribution_law(ToolContext&, const GroupedData&) {}

}  // namespace workbench
