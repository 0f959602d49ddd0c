/* A loadable module's array, given by a call in the subfolder from a file
   that a rule there makes; its size is checked as it is compiled. */
/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
static const unsigned char thirteen_bytes[] =
#include "thirteen_bytes.inc"
;
/* clang-format on */
extern char module_holds_thirteen_bytes[sizeof thirteen_bytes == 13 ? 1 : -1];

const unsigned char* module_bytes(void)
{
    return thirteen_bytes;
}
