// Each array, declared from an .inc of hexinit_add_array, holds exactly its
// file's bytes; so does each of the other forms C++ takes a list in.
#include "embedded_arrays.h"

#include <array>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Each list's semicolon stands on a line of its own, after the #include,
// as users write it; clang-format would indent it.
// clang-format off
// An initializer_list is valid C++ for every size, the empty one included.
constexpr std::initializer_list<unsigned char> empty_list =
#include "empty.inc"
;
#ifdef ROUNDTRIP_EMBED
constexpr std::initializer_list<unsigned char> empty_list_by_embed =
#include "empty_embed.inc"
;
#endif

// The other forms, from the .inc files of the route AUTO takes.
constexpr std::initializer_list<unsigned char> every_byte_list =
#include "every_byte.inc"
;
const std::vector<unsigned char> jpeg_start_vector =
#include "jpeg_start.inc"
;
// clang-format on
// C++20's, which the program is compiled as.
constexpr auto thirteen_bytes_array = std::to_array<unsigned char>(
#include "thirteen_bytes.inc"
);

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

}  // namespace

int main()
{
    int mismatches = 0;
    for (const embedded_array& array : embedded_arrays)
        mismatches += !matches_file(array.path, array.bytes, array.size);
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_list.begin(), empty_list.size());
#ifdef ROUNDTRIP_EMBED
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_list_by_embed.begin(), empty_list_by_embed.size());
#endif
    mismatches += !matches_file(DATA_FOLDER "/every_byte.bin", every_byte_list.begin(), every_byte_list.size());
    mismatches += !matches_file(DATA_FOLDER "/jpeg_start.bin", jpeg_start_vector.data(), jpeg_start_vector.size());
    mismatches +=
        !matches_file(DATA_FOLDER "/thirteen_bytes.bin", thirteen_bytes_array.data(), thirteen_bytes_array.size());
    return mismatches == 0 ? 0 : 1;
}
