/* Compares a table of hexinit_add_file_table with the files it was made
   from, as run_file_table.cmake lays them out in a folder: <table>.list,
   the paths the table must hold in byte order, one a line, and <table>/<i>,
   the bytes of the i-th. Valid C and C++, for the programs of both. */
#ifndef HEXINIT_FILE_TABLE_CHECK_TABLE_H
#define HEXINIT_FILE_TABLE_CHECK_TABLE_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A name that a folder's listing gives: its bytes, and the index of its
   file's entry, or -1 for a subfolder. */
struct listed_name {
    const char* name;
    size_t length;
    long file;
};

/* A table seen through functions of an index, so that one check serves
   tables of every entry type. find gives an index or -1, under the first
   index and the number of entries, list the names of a folder's listing,
   at most room of them, and their number. */
struct table_view {
    const char* name;
    size_t count;
    const char* (*path)(size_t index);
    const unsigned char* (*data)(size_t index);
    size_t (*size)(size_t index);
    long (*find)(const char* path);
    size_t (*under)(const char* prefix, size_t* count);
    size_t (*list)(const char* folder, struct listed_name* names, size_t room);
};

/* The view of the table <table>, as check_table takes it. */
#define TABLE_VIEW(table)                                                                                              \
    static const char* table##_path_at(size_t i)                                                                       \
    {                                                                                                                  \
        return table##_files[i].path;                                                                                  \
    }                                                                                                                  \
    static const unsigned char* table##_data_at(size_t i)                                                              \
    {                                                                                                                  \
        return table##_files[i].data;                                                                                  \
    }                                                                                                                  \
    static size_t table##_size_at(size_t i)                                                                            \
    {                                                                                                                  \
        return table##_files[i].size;                                                                                  \
    }                                                                                                                  \
    static long table##_find_index(const char* path)                                                                   \
    {                                                                                                                  \
        const table##_entry* found = table##_find(path);                                                               \
        return found == NULL ? -1 : (long)(found - table##_files);                                                     \
    }                                                                                                                  \
    static size_t table##_under_index(const char* prefix, size_t* count)                                               \
    {                                                                                                                  \
        const table##_range range = table##_under(prefix);                                                             \
        *count = range.count;                                                                                          \
        return (size_t)(range.first - table##_files);                                                                  \
    }                                                                                                                  \
    static size_t table##_list_names(const char* folder, struct listed_name* names, size_t room)                       \
    {                                                                                                                  \
        table##_listing listing = table##_list(folder);                                                                \
        table##_name name;                                                                                             \
        size_t count = 0;                                                                                              \
        while (count < room && table##_next(&listing, &name)) {                                                        \
            names[count].name = name.name;                                                                             \
            names[count].length = name.length;                                                                         \
            names[count].file = name.file == NULL ? -1 : (long)(name.file - table##_files);                            \
            ++count;                                                                                                   \
        }                                                                                                              \
        return count;                                                                                                  \
    }                                                                                                                  \
    static struct table_view table##_view(void)                                                                        \
    {                                                                                                                  \
        struct table_view view = {#table,          table##_count,      table##_path_at,     table##_data_at,           \
                                  table##_size_at, table##_find_index, table##_under_index, table##_list_names};       \
        return view;                                                                                                   \
    }

/* Enumerators, because C does not accept a const int as the size of the arrays in struct
   expected_table. */
enum { most_paths = 64, longest_path = 512 };

/* The expected table: its paths and the bytes of each. */
struct expected_table {
    /* Only the slots below count belong to the current table; later ones may still hold a previous
       table's paths. */
    size_t count;
    char paths[most_paths][longest_path];
    unsigned char* bytes[most_paths];
    size_t sizes[most_paths];
};

/* Reads a file to its end into a growing malloc buffer, sets *size to the bytes read and hands the
   buffer to the caller to free. Nothing is added after the bytes, so they must be used with *size
   and not as a string. A file that cannot be opened ends the program. */
static unsigned char* read_whole(const char* path, size_t* size)
{
    /* Binary mode keeps line ends and every other byte as they are on disk, which the exact
       comparison needs. */
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        /* 2 tells a broken setup from mismatches, for which main returns 1. */
        exit(2);
    }
    size_t room = 1 << 16;
    size_t used = 0;
    unsigned char* bytes = (unsigned char*)malloc(room);
    size_t got;
    while ((got = fread(bytes + used, 1, room - used, file)) > 0) {
        used += got;
        /* The buffer doubles as soon as it is full, so the next fread never asks for 0 bytes,
           which would give 0 and pass for the end of the file. A file of exactly 65536 bytes fills
           the first buffer, room becomes 131072, and the next read gives 0 and ends the loop. */
        if (used == room)
            bytes = (unsigned char*)realloc(bytes, room *= 2);
    }
    fclose(file);
    *size = used;
    return bytes;
}

static void read_expected(const char* folder, const char* table, struct expected_table* expected)
{
    char path[longest_path + 64];
    snprintf(path, sizeof path, "%s/%s.list", folder, table);
    FILE* list = fopen(path, "rb");
    if (list == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        exit(2);
    }
    expected->count = 0;
    char line[longest_path];
    /* At most most_paths lines are stored. A longer list leaves count at 64, so a table with 65
       entries then fails check_table's comparison of counts. */
    while (fgets(line, sizeof line, list) != NULL && expected->count < most_paths) {
        /* strcspn gives the length of the line when it has no line feed, so a last line without
           one stays whole. */
        line[strcspn(line, "\n")] = '\0';
        const size_t i = expected->count++;
        /* Fits, as line and each slot are both longest_path bytes long. */
        strcpy(expected->paths[i], line);
        snprintf(path, sizeof path, "%s/%s/%zu", folder, table, i);
        expected->bytes[i] = read_whole(path, &expected->sizes[i]);
    }
    fclose(list);
}

/* The index of <path> among the expected paths, or -1. */
static long expected_index(const struct expected_table* expected, const char* path)
{
    /* A plain scan that does not depend on the order of the paths, so it can judge the table's own
       find independently. */
    for (size_t i = 0; i < expected->count; ++i)
        if (strcmp(expected->paths[i], path) == 0)
            return (long)i;
    return -1;
}

/* Fails unless find(<path>) gives the expected entry, or none; gives the
   number of mismatches. */
static int check_find(const struct table_view* table, const struct expected_table* expected, const char* path)
{
    const long found = table->find(path);
    if (found != expected_index(expected, path)) {
        fprintf(stderr, "%s: find(\"%s\") gives %ld, not %ld\n", table->name, path, found,
                expected_index(expected, path));
        return 1;
    }
    return 0;
}

/* Fails unless the table's range under <prefix> is the expected paths that
   begin with it; gives the number of mismatches. */
static int check_under(const struct table_view* table, const struct expected_table* expected, const char* prefix)
{
    const size_t length = strlen(prefix);
    /* Stands for "no match" and shows up only in the message below. */
    size_t first = expected->count;
    size_t count = 0;
    /* With the paths in byte order, those sharing a prefix stand next to each other, so the first
       index and the number describe them fully. For "a", "a/b" and "b", the prefix "a" gives 2
       entries from 0; an empty prefix matches every path. */
    for (size_t i = 0; i < expected->count; ++i)
        if (strncmp(expected->paths[i], prefix, length) == 0) {
            if (count == 0)
                first = i;
            ++count;
        }
    size_t found_count;
    const size_t found_first = table->under(prefix, &found_count);
    /* An empty range may start anywhere from 0 to the table's count, one past the last entry
       included, so its start is held only to that bound. A start before the table turns into a
       huge size_t and fails it too. */
    if (found_count != count || (count > 0 && found_first != first) || found_first > table->count) {
        fprintf(stderr, "%s: under(\"%s\") gives %zu entries from %zu, not %zu from %zu\n", table->name, prefix,
                found_count, found_first, count, first);
        return 1;
    }
    return 0;
}

/* Fails unless the table's listing of <folder> is that of the expected
   paths: the part after the folder and its '/' of each path below it, up
   to the next '/', once for each run of paths it begins, with the entry of
   a file or -1 for a subfolder; gives the number of mismatches. */
static int check_list(const struct table_view* table, const struct expected_table* expected, const char* folder)
{
    char prefix[longest_path + 8];
    const size_t folder_length = strlen(folder);
    const int slash = folder_length > 0 && folder[folder_length - 1] != '/';
    snprintf(prefix, sizeof prefix, "%s%s", folder, slash ? "/" : "");
    const size_t length = strlen(prefix);
    struct listed_name wanted[most_paths];
    size_t count = 0;
    for (size_t i = 0; i < expected->count; ++i) {
        if (strncmp(expected->paths[i], prefix, length) != 0)
            continue;
        const char* rest = expected->paths[i] + length;
        const char* end = strchr(rest, '/');
        const size_t name_length = end == NULL ? strlen(rest) : (size_t)(end - rest);
        const long file = end == NULL ? (long)i : -1;
        if (count > 0 && wanted[count - 1].file == -1 && file == -1 && wanted[count - 1].length == name_length &&
            memcmp(wanted[count - 1].name, rest, name_length) == 0)
            continue;
        wanted[count].name = rest;
        wanted[count].length = name_length;
        wanted[count].file = file;
        ++count;
    }
    struct listed_name found[most_paths + 1];
    const size_t found_count = table->list(folder, found, most_paths + 1);
    int mismatches = found_count != count;
    for (size_t i = 0; i < count && i < found_count; ++i)
        if (found[i].length != wanted[i].length || memcmp(found[i].name, wanted[i].name, wanted[i].length) != 0 ||
            found[i].file != wanted[i].file)
            ++mismatches;
    if (mismatches > 0) {
        fprintf(stderr, "%s: list(\"%s\") gives %zu names, not the %zu:", table->name, folder, found_count, count);
        for (size_t i = 0; i < count; ++i)
            fprintf(stderr, " %.*s%s", (int)wanted[i].length, wanted[i].name, wanted[i].file == -1 ? "/" : "");
        fprintf(stderr, "\n");
    }
    return mismatches > 0;
}

/* Checks find of each expected path, of each of its beginnings and of paths
   the table has not, and under and list of each of those beginnings; gives
   the number of mismatches. */
static int check_lookups(const struct table_view* table, const struct expected_table* expected)
{
    int mismatches = 0;
    char part[longest_path + 8];
    for (size_t i = 0; i < expected->count; ++i) {
        const size_t length = strlen(expected->paths[i]);
        for (size_t cut = 0; cut <= length; ++cut) {
            memcpy(part, expected->paths[i], cut);
            part[cut] = '\0';
            mismatches += check_find(table, expected, part);
            mismatches += check_under(table, expected, part);
            mismatches += check_list(table, expected, part);
        }
        snprintf(part, sizeof part, "%s/", expected->paths[i]);
        mismatches += check_find(table, expected, part);
        mismatches += check_under(table, expected, part);
        mismatches += check_list(table, expected, part);
        snprintf(part, sizeof part, "%sx", expected->paths[i]);
        mismatches += check_find(table, expected, part);
    }
    const char* beyond[] = {"", "~", "\xff", "0", "a/", "missing/path"};
    for (size_t i = 0; i < sizeof beyond / sizeof beyond[0]; ++i) {
        mismatches += check_find(table, expected, beyond[i]);
        mismatches += check_under(table, expected, beyond[i]);
        mismatches += check_list(table, expected, beyond[i]);
    }
    mismatches += check_list(table, expected, "/");
    if (table->find(NULL) != -1) {
        fprintf(stderr, "%s: find(NULL) found an entry\n", table->name);
        ++mismatches;
    }
    return mismatches;
}

/* Compares the table with the files in <folder>: each entry's path, bytes
   and size, the 0 after them and their alignment, and its lookups, as
   check_lookups does. Gives the number of mismatches. Inline, so that a
   program that compares the bytes otherwise (check_content.c) may leave it
   unused. */
static inline int check_table(const struct table_view* table, const char* folder, int nul_terminated, size_t alignment)
{
    static struct expected_table expected;
    read_expected(folder, table->name, &expected);
    int mismatches = 0;
    if (table->count != expected.count) {
        fprintf(stderr, "%s: %zu entries, not %zu\n", table->name, table->count, expected.count);
        return 1;
    }
    for (size_t i = 0; i < expected.count; ++i) {
        const char* path = table->path(i);
        const unsigned char* data = table->data(i);
        if (strcmp(path, expected.paths[i]) != 0) {
            fprintf(stderr, "%s: entry %zu is \"%s\", not \"%s\"\n", table->name, i, path, expected.paths[i]);
            ++mismatches;
        }
        if (i > 0 && strcmp(table->path(i - 1), path) >= 0) {
            fprintf(stderr, "%s: entry %zu, \"%s\", is not after \"%s\"\n", table->name, i, path, table->path(i - 1));
            ++mismatches;
        }
        if (table->size(i) != expected.sizes[i] || memcmp(data, expected.bytes[i], expected.sizes[i]) != 0) {
            fprintf(stderr, "%s: the %zu bytes of \"%s\" differ from its file's %zu\n", table->name, table->size(i),
                    path, expected.sizes[i]);
            ++mismatches;
        }
        if (nul_terminated && data[table->size(i)] != 0) {
            fprintf(stderr, "%s: \"%s\" has no 0 after its bytes\n", table->name, path);
            ++mismatches;
        }
        if ((uintptr_t)data % alignment != 0) {
            fprintf(stderr, "%s: \"%s\" is not aligned to %zu\n", table->name, path, alignment);
            ++mismatches;
        }
    }
    return mismatches + check_lookups(table, &expected);
}

#endif
