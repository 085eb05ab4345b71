// A header reached round the include path, by a path relative to this file: the include check
// must refuse it before anything compiles (the header itself would compile in a mode).
#include "../../src/modes/battle/battle_rules.h"

int layerEscape() { return 0; }
