/* Compares the array blob and the table assets, which hexinit-embed wrote,
   with their files: check <data folder> <number of files below data/assets>.
   Prints what differs and fails, or prints "same" and succeeds. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "assets.h"
#include "blob.h"

/* The bytes of the file `path`, and in `size` their number; a null pointer
   where it cannot be read. */
static unsigned char* read_file(const char* path, size_t* size)
{
    FILE* file = fopen(path, "rb");
    unsigned char* bytes = NULL;
    long length;
    if (file == NULL)
        return NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0) {
        bytes = malloc((size_t)length + 1);
        *size = (size_t)length;
        if (bytes != NULL && fread(bytes, 1, *size, file) != *size) {
            free(bytes);
            bytes = NULL;
        }
    }
    fclose(file);
    return bytes;
}

/* Whether `data` of `size` bytes is the file `path`'s bytes. */
static int same_as_file(const char* path, const unsigned char* data, size_t size)
{
    size_t file_size = 0;
    unsigned char* bytes = read_file(path, &file_size);
    int same = bytes != NULL && file_size == size && memcmp(bytes, data, size) == 0;
    if (!same)
        printf("%s: the embedded bytes differ from the file's\n", path);
    free(bytes);
    return same;
}

/* The entry whose path is `path`, by a search of every entry, or a null
   pointer: what assets_find must give. */
static const assets_entry* searched(const char* path)
{
    size_t i;
    for (i = 0; i < assets_count; ++i)
        if (strcmp(assets_files[i].path, path) == 0)
            return &assets_files[i];
    return NULL;
}

/* Compares assets_find of each beginning of `path`, and of `path` with a
   byte more, with the search of every entry; gives the number that differ. */
static int find_failures(const char* path)
{
    char part[4096];
    const size_t length = strlen(path);
    size_t cut;
    int failures = 0;
    if (length + 2 > sizeof part)
        return 1;
    for (cut = 0; cut <= length + 1; ++cut) {
        memcpy(part, path, cut < length ? cut : length);
        part[cut < length ? cut : length] = '\0';
        if (cut > length)
            strcat(part, "x");
        if (assets_find(part) != searched(part)) {
            printf("assets_find(\"%s\") is not the entry of that path\n", part);
            ++failures;
        }
    }
    return failures;
}

int main(int argc, char** argv)
{
    char path[4096];
    int failures = 0;
    size_t i;
    if (argc != 3)
        return 2;
    snprintf(path, sizeof path, "%s/blob.bin", argv[1]);
    failures += !same_as_file(path, blob, blob_size);
    if (assets_count != (size_t)strtoul(argv[2], NULL, 10)) {
        printf("the table has %u files, not %s\n", (unsigned)assets_count, argv[2]);
        ++failures;
    }
    for (i = 0; i < assets_count; ++i) {
        snprintf(path, sizeof path, "%s/%s", argv[1], assets_files[i].path);
        failures += !same_as_file(path, assets_files[i].data, assets_files[i].size);
        if (assets_find(assets_files[i].path) != &assets_files[i]) {
            printf("%s: not found by its path\n", assets_files[i].path);
            ++failures;
        }
        failures += find_failures(assets_files[i].path);
        if (i > 0 && strcmp(assets_files[i - 1].path, assets_files[i].path) >= 0) {
            printf("%s: out of order\n", assets_files[i].path);
            ++failures;
        }
    }
    if (assets_under("assets/").count != assets_count) {
        printf("assets_under(\"assets/\") misses files\n");
        ++failures;
    }
    if (failures == 0)
        printf("same\n");
    return failures == 0 ? 0 : 1;
}
