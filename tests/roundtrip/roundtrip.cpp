// Each array, declared from hexinit's text, holds exactly its file's bytes.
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
const unsigned char random_bytes[] =
#include "random.inc"
;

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
    const bool all_match = matches_file(data + "/empty.bin", empty, sizeof empty) &
                           matches_file(data + "/empty.bin", empty_list.begin(), empty_list.size()) &
                           matches_file(data + "/one_byte.bin", one_byte, sizeof one_byte) &
                           matches_file(data + "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes) &
                           matches_file(data + "/every_byte.bin", every_byte, sizeof every_byte) &
                           matches_file(RANDOM_FILE, random_bytes, sizeof random_bytes);
    return all_match ? 0 : 1;
}
