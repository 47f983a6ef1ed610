#include "savednames.h"
