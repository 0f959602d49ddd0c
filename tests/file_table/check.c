/* Compares the tables that the libraries define with the files laid out in
   the folder named by the argument: table_check_c <folder> */
#include "assets.h"
#include "kept.h"
#include "made.h"
#include "made_again.h"
#include "none.h"
#include "odd.h"
#include "tables/texts.h"

#include "check_table.h"

TABLE_VIEW(assets)
TABLE_VIEW(texts)
TABLE_VIEW(none)
TABLE_VIEW(made)
TABLE_VIEW(made_again)
TABLE_VIEW(odd)
TABLE_VIEW(kept)

/* Each table's entry is as the header declares it. */
/* Laid out by hand: clang-format would space the colons of _Generic as labels. */
/* clang-format off */
_Static_assert(_Generic(assets_files[0].path, const char*: 1, default: 0), "path is not const char*");
_Static_assert(_Generic(assets_files[0].data, const unsigned char*: 1, default: 0), "data is not bytes");
_Static_assert(_Generic(assets_files[0].size, size_t: 1, default: 0), "size is not size_t");
_Static_assert(_Generic(&assets_count, const size_t*: 1, default: 0), "count is not const size_t");
/* clang-format on */

/* Without MEDIA_TYPES and COMPRESS, an entry has nothing after its size. */
struct plain_entry {
    const char* path;
    const unsigned char* data;
    size_t size;
};
_Static_assert(sizeof(assets_entry) == sizeof(struct plain_entry), "assets_entry has more than asked for");

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const struct table_view assets = assets_view();
    const struct table_view texts = texts_view();
    const struct table_view none = none_view();
    const struct table_view made = made_view();
    const struct table_view made_again = made_again_view();
    const struct table_view odd = odd_view();
    const struct table_view kept = kept_view();
    const int mismatches = check_table(&assets, argv[1], 0, 1) + check_table(&texts, argv[1], 1, 64) +
                           check_table(&none, argv[1], 0, 1) + check_table(&made, argv[1], 0, 1) +
                           check_table(&made_again, argv[1], 0, 1) + check_table(&odd, argv[1], 0, 1) +
                           check_table(&kept, argv[1], 0, 1);
    return mismatches == 0 ? 0 : 1;
}
