/* The same program, from a source with compile flags of its own. */
#include "strict.c"
