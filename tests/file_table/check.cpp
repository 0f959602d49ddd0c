// Compares the tables that the libraries define with the files laid out in
// the folder named by the argument, as C does, and the C++ helpers: each
// entry's text, from C++20 its bytes, and a range in a range-based for.
//   table_check_cpp17 <folder>, table_check_cpp20 <folder>
#include "assets.h"
#include "made.h"
#include "made_again.h"
#include "none.h"
#include "odd.h"
#include "tables/texts.h"

#include "check_table.h"

#include <string>
#include <string_view>
#include <type_traits>

// Runs each table through two layers of checks and adds up their mismatches, which decide the exit
// status. TABLE_VIEW generates the index-based functions that let check_table compare any entry
// type with the expected files. The templates below then take the table's own array and functions,
// since the C++ helpers work on the real entry, listing and name types. The static_asserts fix the
// helpers' return types at compile time.
TABLE_VIEW(assets)
TABLE_VIEW(texts)
TABLE_VIEW(none)
TABLE_VIEW(made)
TABLE_VIEW(made_again)
TABLE_VIEW(odd)

static_assert(std::is_same_v<decltype(hexinit::text(assets_files[0])), std::string_view>);
#if __cplusplus >= 202002L
static_assert(std::is_same_v<decltype(hexinit::bytes(texts_files[0])), std::span<const unsigned char>>);
#endif

// Whether a range-based for over the listing of each entry's folder, and
// hexinit::name, give the names that the listing's C functions give.
template <typename Entry, typename Listing, typename Name>
static int check_listing_helpers(const Entry* files, size_t count, Listing (*list)(const char*),
                                 int (*next)(Listing*, Name*), const char* table)
{
    int mismatches = 0;
    // The extra round at i == count reads no entry: its empty path checks the listing of the root,
    // even if every file lies in a subfolder.
    for (size_t i = 0; i <= count; ++i) {
        const std::string_view path = i < count ? files[i].path : "";
        // The part before the last '/': "a/b/c.txt" gives "a/b", and "c.txt", with no '/', gives
        // "".
        const std::string folder(path.substr(0, path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/')));
        Listing listing = list(folder.c_str());
        Name name;
        size_t visited = 0;
        // Two separate listings of one folder advance in step, one through the C++ iterators and
        // one through next.
        for (const Name& each : list(folder.c_str())) {
            // next has to come first, as it fills name; when it gives 0, the || stops before name
            // is read.
            if (!next(&listing, &name) || hexinit::name(each) != std::string_view(name.name, name.length) ||
                each.file != name.file)
                ++mismatches;
            ++visited;
        }
        // A name still left in the C listing means that the loop ended too early. No names at all
        // is a mismatch too, since an entry's folder holds at least that entry.
        if (next(&listing, &name) || visited == 0) {
            std::fprintf(stderr, "%s: a range-based for over the listing of \"%s\" visits %zu names\n", table,
                         folder.c_str(), visited);
            ++mismatches;
        }
    }
    return mismatches;
}

// Whether each entry's helpers give its bytes, read from the file again,
// and a range its entries.
template <typename Entry, typename Range>
static int check_helpers(const Entry* files, size_t count, Range everything, const char* folder, const char* table)
{
    int mismatches = 0;
    for (size_t i = 0; i < count; ++i) {
        // Files are named by their entry's index, so the first of texts is <folder>/texts/0.
        // read_whole ends the program with status 2 if it cannot open one.
        const std::string file = std::string(folder) + "/" + table + "/" + std::to_string(i);
        size_t size;
        unsigned char* bytes = read_whole(file.c_str(), &size);
        const std::string_view expected(reinterpret_cast<const char*>(bytes), size);
        if (hexinit::text(files[i]) != expected || hexinit::text(files[i]).size() != size) {
            std::fprintf(stderr, "%s: the text of \"%s\" is not its file's\n", table, files[i].path);
            ++mismatches;
        }
#if __cplusplus >= 202002L
        const auto span = hexinit::bytes(files[i]);
        // A span has no ==, so its bytes are compared through a string_view.
        if (span.size() != size ||
            std::string_view(reinterpret_cast<const char*>(span.data()), span.size()) != expected) {
            std::fprintf(stderr, "%s: the bytes of \"%s\" are not its file's\n", table, files[i].path);
            ++mismatches;
        }
#endif
        // expected points into this buffer, so it must not be used after this.
        std::free(bytes);
    }
    size_t visited = 0;
    for (const Entry& entry : everything) {
        // Compares addresses, not contents: the range must walk the table's own array, in order,
        // and not copies.
        if (&entry != &files[visited])
            ++mismatches;
        ++visited;
    }
    if (visited != count) {
        std::fprintf(stderr, "%s: a range of every entry visits %zu, not %zu\n", table, visited, count);
        ++mismatches;
    }
    return mismatches;
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const table_view assets = assets_view();
    const table_view texts = texts_view();
    const table_view none = none_view();
    const table_view made = made_view();
    const table_view made_again = made_again_view();
    const table_view odd = odd_view();
    // Only texts is checked for a 0 after its bytes and for an alignment of 64; an alignment of 1
    // holds for any address.
    int mismatches = check_table(&assets, argv[1], 0, 1) + check_table(&texts, argv[1], 1, 64) +
                     check_table(&none, argv[1], 0, 1) + check_table(&made, argv[1], 0, 1) +
                     check_table(&made_again, argv[1], 0, 1) + check_table(&odd, argv[1], 0, 1);
    // The empty prefix begins every path, so the range must cover the whole table.
    mismatches += check_helpers(assets_files, assets_count, assets_under(""), argv[1], "assets");
    mismatches += check_helpers(texts_files, texts_count, texts_under(""), argv[1], "texts");
    mismatches += check_helpers(none_files, none_count, none_under(""), argv[1], "none");
    mismatches += check_helpers(made_files, made_count, made_under(""), argv[1], "made");
    mismatches += check_helpers(made_again_files, made_again_count, made_again_under(""), argv[1], "made_again");
    mismatches += check_helpers(odd_files, odd_count, odd_under(""), argv[1], "odd");
    // none is not passed here: a table without entries lists no names, which the check counts as a
    // mismatch.
    mismatches += check_listing_helpers(assets_files, assets_count, assets_list, assets_next, "assets");
    mismatches += check_listing_helpers(texts_files, texts_count, texts_list, texts_next, "texts");
    mismatches += check_listing_helpers(made_files, made_count, made_list, made_next, "made");
    mismatches += check_listing_helpers(odd_files, odd_count, odd_list, odd_next, "odd");
    return mismatches == 0 ? 0 : 1;
}
