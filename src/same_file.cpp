// The system layer's portable part: whether two open files are one, whether
// a file changed since it was opened, and the folder of a file's name.
#include "system_files.h"

#ifdef _WIN32
constexpr const char* path_separators = "/\\:";
#else
constexpr const char* path_separators = "/";
#endif

std::string folder_of(const std::string& file)
{
    return file.substr(0, file.find_last_of(path_separators) + 1);
}

bool same_file(const file_facts& first, const file_facts& second)
{
    if (!first.identity || !second.identity || first.kind == file_kind::character_device)
        return false;
    const bool same_volume = !first.identity->volume_known || !second.identity->volume_known ||
                             first.identity->volume == second.identity->volume;
    return same_volume && first.identity->index == second.identity->index;
}

bool changed_since(int fd, const file_facts& opened)
{
    if (opened.kind != file_kind::regular)
        return false;
    const std::optional<file_facts> now = describe_file(fd);
    return !now || now->size != opened.size || now->modified != opened.modified || now->changed != opened.changed;
}
