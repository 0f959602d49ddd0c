/* Compares the tables of MEDIA_TYPES and COMPRESS that the libraries define
   with the files laid out in the folder named by the argument, as
   run_file_table.cmake writes them, and <table>.content, each entry's
   media type and encoding ("-" for none) a line, tab between:
   table_check_content <folder>
   Each compressed entry is decompressed, by the system's zlib or libzstd
   where the program is built with them (CHECK_WITH_ZLIB, CHECK_WITH_ZSTD),
   and compared with its file; without them, its stream's first bytes are
   checked. Each table's lookups and listings are checked as check_table's. */
#include "kept_packed.h"
#include "packed.h"
#include "web.h"

#include "check_table.h"

#if defined(CHECK_WITH_ZLIB)
#include <zlib.h>
#endif
#if defined(CHECK_WITH_ZSTD)
#include <zstd.h>
#endif

TABLE_VIEW(web)
TABLE_VIEW(packed)
TABLE_VIEW(kept_packed)

/* A compressed table's entry has its encoding and its file's size after
   its size, and a media type before them where asked for; one without
   either option (check.c) has nothing more. */
struct entry_with_media {
    const char* path;
    const unsigned char* data;
    size_t size;
    const char* media_type;
    const char* encoding;
    size_t original_size;
};
struct entry_compressed {
    const char* path;
    const unsigned char* data;
    size_t size;
    const char* encoding;
    size_t original_size;
};
_Static_assert(sizeof(web_entry) == sizeof(struct entry_with_media), "web_entry is not as asked");
_Static_assert(sizeof(packed_entry) == sizeof(struct entry_compressed), "packed_entry is not as asked");

/* The i-th entry of either table, seen alike. */
struct content {
    const char* path;
    const unsigned char* data;
    size_t size;
    const char* media_type;
    const char* encoding;
    size_t original_size;
};

static struct content web_content(size_t i)
{
    const web_entry* entry = &web_files[i];
    struct content seen = {entry->path,       entry->data,     entry->size,
                           entry->media_type, entry->encoding, entry->original_size};
    return seen;
}

static struct content kept_packed_content(size_t i)
{
    const kept_packed_entry* entry = &kept_packed_files[i];
    struct content seen = {entry->path, entry->data, entry->size, NULL, entry->encoding, entry->original_size};
    return seen;
}

static struct content packed_content(size_t i)
{
    const packed_entry* entry = &packed_files[i];
    struct content seen = {entry->path, entry->data, entry->size, NULL, entry->encoding, entry->original_size};
    return seen;
}

/* Whether the <size> stored bytes of <data>, by <encoding>, decompress to
   the <expected_size> bytes of <expected>; without the library, whether
   they begin as that encoding's streams do. */
static int decompresses_to(const char* encoding, const unsigned char* data, size_t size, const unsigned char* expected,
                           size_t expected_size)
{
    /* One byte more than expected, so that a longer result shows. */
    unsigned char* out = (unsigned char*)malloc(expected_size + 1);
    int same = 0;
    if (strcmp(encoding, "gzip") == 0) {
#if defined(CHECK_WITH_ZLIB)
        z_stream stream;
        memset(&stream, 0, sizeof stream);
        /* 16 more than the window's bits: a gzip stream, header and all. */
        if (inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK) {
            stream.next_in = (unsigned char*)data;
            stream.avail_in = (uInt)size;
            stream.next_out = out;
            stream.avail_out = (uInt)(expected_size + 1);
            same = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == expected_size &&
                   stream.avail_in == 0 && memcmp(out, expected, expected_size) == 0;
            inflateEnd(&stream);
        }
#else
        (void)expected;
        same = size > 10 && data[0] == 0x1f && data[1] == 0x8b && data[2] == 8;
#endif
    } else if (strcmp(encoding, "zstd") == 0) {
#if defined(CHECK_WITH_ZSTD)
        const size_t got = ZSTD_decompress(out, expected_size + 1, data, size);
        same = !ZSTD_isError(got) && got == expected_size && memcmp(out, expected, expected_size) == 0;
#else
        (void)expected;
        same = size > 4 && data[0] == 0x28 && data[1] == 0xb5 && data[2] == 0x2f && data[3] == 0xfd;
#endif
    }
    free(out);
    return same;
}

/* Compares each entry of <table>, seen through <entry_at>, with its file,
   its expected media type (where <has_media>) and encoding; gives the
   number of mismatches. */
static int check_content(const struct table_view* table, struct content (*entry_at)(size_t), int has_media,
                         int nul_terminated, size_t alignment, const char* folder)
{
    static struct expected_table expected;
    read_expected(folder, table->name, &expected);
    char path[longest_path + 64];
    snprintf(path, sizeof path, "%s/%s.content", folder, table->name);
    FILE* lines = fopen(path, "rb");
    if (lines == NULL || table->count != expected.count) {
        fprintf(stderr, "%s: no %s, or %zu entries, not %zu\n", table->name, path, table->count, expected.count);
        return 1;
    }
    int mismatches = 0;
    char line[longest_path];
    for (size_t i = 0; i < expected.count && fgets(line, sizeof line, lines) != NULL; ++i) {
        line[strcspn(line, "\n")] = '\0';
        const char* tab = strchr(line, '\t');
        const char* media = line;
        const char* encoding = tab + 1;
        line[tab - line] = '\0';
        const struct content entry = entry_at(i);
        const unsigned char* file = expected.bytes[i];
        const size_t file_size = expected.sizes[i];
        if (strcmp(entry.path, expected.paths[i]) != 0) {
            fprintf(stderr, "%s: entry %zu is \"%s\", not \"%s\"\n", table->name, i, entry.path, expected.paths[i]);
            ++mismatches;
            continue;
        }
        if (has_media && strcmp(entry.media_type, media) != 0) {
            fprintf(stderr, "%s: \"%s\" is of the type \"%s\", not \"%s\"\n", table->name, entry.path, entry.media_type,
                    media);
            ++mismatches;
        }
        if (entry.original_size != file_size) {
            fprintf(stderr, "%s: \"%s\" is said of %zu bytes, not %zu\n", table->name, entry.path, entry.original_size,
                    file_size);
            ++mismatches;
        }
        const int raw = strcmp(encoding, "-") == 0;
        if (raw && (entry.encoding != NULL || entry.size != file_size || memcmp(entry.data, file, file_size) != 0)) {
            fprintf(stderr, "%s: \"%s\" is not stored as it is\n", table->name, entry.path);
            ++mismatches;
        }
        if (!raw && (entry.encoding == NULL || strcmp(entry.encoding, encoding) != 0 || entry.size >= file_size ||
                     !decompresses_to(encoding, entry.data, entry.size, file, file_size))) {
            fprintf(stderr, "%s: \"%s\" is not stored by %s as its %zu bytes (%s, %zu bytes)\n", table->name,
                    entry.path, encoding, file_size, entry.encoding == NULL ? "as it is" : entry.encoding, entry.size);
            ++mismatches;
        }
        if (nul_terminated && entry.data[entry.size] != 0) {
            fprintf(stderr, "%s: \"%s\" has no 0 after its bytes\n", table->name, entry.path);
            ++mismatches;
        }
        if ((uintptr_t)entry.data % alignment != 0) {
            fprintf(stderr, "%s: \"%s\" is not aligned to %zu\n", table->name, entry.path, alignment);
            ++mismatches;
        }
    }
    fclose(lines);
    return mismatches + check_lookups(table, &expected);
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const struct table_view web = web_view();
    const struct table_view packed = packed_view();
    const struct table_view kept_packed = kept_packed_view();
    const int mismatches = check_content(&web, web_content, 1, 0, 1, argv[1]) +
                           check_content(&packed, packed_content, 0, 1, 16, argv[1]) +
                           check_content(&kept_packed, kept_packed_content, 0, 0, 1, argv[1]);
    return mismatches == 0 ? 0 : 1;
}
