#pragma once

#include "bench/counterpart.h"

#include <vector>

class Program;

// The program's six windows as plans of stock widgets, in the order start-up makes them: the
// splash, then the main, help, options, about and what's-new windows.
std::vector<WindowPlan> census(Program &program);
