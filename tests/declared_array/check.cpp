// Compares the arrays that the C++ program and the libraries declare with
// their files in the folder named by the argument: declared_check_cpp <folder>
// The text is used as C++ code would use it: a string_view up to its 0.
#include "parent_arrays.h"

#include <string_view>
#include <type_traits>

// Each array has the element type it was declared with.
static_assert(std::is_same_v<decltype(text), const char[]>);
static_assert(std::is_same_v<decltype(bytes), const unsigned char[]>);
static_assert(std::is_same_v<decltype(text_size), const size_t>);

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string_view text_view(text);
    if (text_view.size() != text_size)
        return 1;
    return compare_parent_arrays(argv[1]);
}
