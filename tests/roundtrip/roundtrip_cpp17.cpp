// Compiled as C++17, which has no std::to_array: the std::initializer_list
// and the std::vector are the forms besides an array that AUTO must check.
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Each list's semicolon stands on a line of its own, after the #include,
// as users write it; clang-format would indent it.
// clang-format off
constexpr std::initializer_list<unsigned char> every_byte_list =
#include "every_byte.inc"
;
const std::vector<unsigned char> jpeg_start_vector =
#include "jpeg_start.inc"
;
// clang-format on

namespace {

bool matches_file(const std::string& path, const std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const bool same = file.is_open() && bytes == expected;
    if (!same)
        std::cerr << path << ": the list (" << bytes.size() << " bytes) differs from the file\n";
    return same;
}

}  // namespace

int main()
{
    const bool same = matches_file(DATA_FOLDER "/every_byte.bin", {every_byte_list.begin(), every_byte_list.end()}) &&
                      matches_file(DATA_FOLDER "/jpeg_start.bin", {jpeg_start_vector.begin(), jpeg_start_vector.end()});
    return same ? 0 : 1;
}
