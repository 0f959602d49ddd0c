// Each array, declared from an .inc of hexinit_add_array, holds exactly its
// file's bytes; so does each initializer_list.
#include "embedded_arrays.h"

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

// An initializer_list is valid C++ for every size, the empty one included.
constexpr std::initializer_list<unsigned char> empty_list =
#include "empty.inc"
;
#ifdef ROUNDTRIP_EMBED
constexpr std::initializer_list<unsigned char> empty_list_by_embed =
#include "empty_embed.inc"
;
#endif

namespace {

bool matches_file(const std::string& path, const unsigned char* array, std::size_t size)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const bool same = file.is_open() && bytes == std::string(reinterpret_cast<const char*>(array), size);
    if (!same)
        std::cerr << path << ": the array (" << size << " bytes) differs from the file (" << bytes.size()
                  << " bytes)\n";
    return same;
}

} // namespace

int main()
{
    int mismatches = 0;
    for (const embedded_array& array : embedded_arrays)
        mismatches += !matches_file(array.path, array.bytes, array.size);
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_list.begin(), empty_list.size());
#ifdef ROUNDTRIP_EMBED
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_list_by_embed.begin(), empty_list_by_embed.size());
#endif
    return mismatches == 0 ? 0 : 1;
}
