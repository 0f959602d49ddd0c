// Each array, declared from an .inc of hexinit_add_array, holds exactly its
// file's bytes.
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

// An empty list makes a zero-length array: an extension that g++ and clang++
// accept unless -Wpedantic is given. An initializer_list is valid C++ for
// every size, the empty one included.
const unsigned char empty[] =
#include "empty.inc"
;
constexpr std::initializer_list<unsigned char> empty_list =
#include "empty.inc"
;
const unsigned char one_byte[] =
#include "one_byte.inc"
;
const unsigned char thirteen_bytes[] =
#include "thirteen_bytes.inc"
;
const unsigned char every_byte[] =
#include "every_byte.inc"
;
// Its first byte is above 0x7f, as a JPEG file's is.
const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
const unsigned char random_bytes[] =
#include "random.inc"
;
// The same files through each route asked for by name.
const unsigned char empty_by_list[] =
#include "empty_list.inc"
;
const unsigned char every_byte_by_list[] =
#include "every_byte_list.inc"
;
#ifdef ROUNDTRIP_EMBED
const unsigned char empty_by_embed[] =
#include "empty_embed.inc"
;
constexpr std::initializer_list<unsigned char> empty_list_by_embed =
#include "empty_embed.inc"
;
const unsigned char every_byte_by_embed[] =
#include "every_byte_embed.inc"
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
    const std::string data = DATA_FOLDER;
    int mismatches = 0;
    mismatches += !matches_file(data + "/empty.bin", empty, sizeof empty);
    mismatches += !matches_file(data + "/empty.bin", empty_list.begin(), empty_list.size());
    mismatches += !matches_file(data + "/one_byte.bin", one_byte, sizeof one_byte);
    mismatches += !matches_file(data + "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes);
    mismatches += !matches_file(data + "/every_byte.bin", every_byte, sizeof every_byte);
    mismatches += !matches_file(data + "/jpeg_start.bin", jpeg_start, sizeof jpeg_start);
    mismatches += !matches_file(RANDOM_FILE, random_bytes, sizeof random_bytes);
    mismatches += !matches_file(data + "/empty.bin", empty_by_list, sizeof empty_by_list);
    mismatches += !matches_file(data + "/every_byte.bin", every_byte_by_list, sizeof every_byte_by_list);
#ifdef ROUNDTRIP_EMBED
    mismatches += !matches_file(data + "/empty.bin", empty_by_embed, sizeof empty_by_embed);
    mismatches += !matches_file(data + "/empty.bin", empty_list_by_embed.begin(), empty_list_by_embed.size());
    mismatches += !matches_file(data + "/every_byte.bin", every_byte_by_embed, sizeof every_byte_by_embed);
#endif
    return mismatches == 0 ? 0 : 1;
}
