// The system layer's portable part: whether two open files are one.
#include "system_files.h"

bool same_file(const file_facts& first, const file_facts& second)
{
    if (!first.identity || !second.identity || first.kind == file_kind::character_device)
        return false;
    const bool same_volume = !first.identity->volume_known || !second.identity->volume_known ||
                             first.identity->volume == second.identity->volume;
    return same_volume && first.identity->index == second.identity->index;
}
