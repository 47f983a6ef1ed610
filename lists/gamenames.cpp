#include "gamenames.h"
