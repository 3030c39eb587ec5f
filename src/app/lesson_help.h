// The lessons that `workbench --help` names: those beside the program, in
// the build tree's lessons/ or the installed share/workbench/lessons/.
#pragma once

#include <string>

namespace workbench {

// The lessons' part of the help: their folder, how to play one, and each
// file with its title; empty when no lessons are found beside the program.
std::string lesson_help();

// The same for a given folder of lessons (its lessons.txt: FILE<tab>TITLE lines).
std::string lesson_help_for(const std::string& folder);

}  // namespace workbench
