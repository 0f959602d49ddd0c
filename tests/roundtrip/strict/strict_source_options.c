/* The same program, from a source with compile options of its own. */
#include "strict.c"
