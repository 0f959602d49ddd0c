// The system layer's portable part: whether two open files are one.
#include "system_files.h"

bool same_file(const file_facts& first, const file_facts& second)
{
    return first.identity && second.identity && first.kind != file_kind::character_device &&
           first.identity->volume == second.identity->volume && first.identity->index == second.identity->index;
}
