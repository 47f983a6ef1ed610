#pragma once

#include "bench/counterpart.h"

#include <vector>

class Program;

// Every widget of the program's six windows, and the five windows besides the main one as plain
// widgets: what a bare window of as many stock widgets holds.
std::vector<Counterpart> census(Program &program);
