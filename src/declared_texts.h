#ifndef HEXINIT_DECLARED_TEXTS_H
#define HEXINIT_DECLARED_TEXTS_H

// The texts of a declared array and of a file table, rendered from the
// templates of cmake/interface/ with the values that the CMake functions
// compute (HexinitDeclaredArrayRoutes.cmake, HexinitAddFileTable.cmake), so
// that hexinit-embed writes what hexinit_add_declared_array and
// hexinit_add_file_table write.

#include <cstdint>
#include <string>
#include <vector>

enum class declared_route { object, incbin, embed, list };

// How the target that holds the arrays marks them: a shared library exports
// them (and its consumers import them, on Windows), an object library keeps
// them visible, any other target declares them plainly.
enum class linkage_kind { plain, shared, object_library };

struct array_linkage {
    std::string target;  // names the macros, as the CMake functions name them by the target
    linkage_kind kind = linkage_kind::plain;
};

struct declared_array {
    std::string name;
    std::string input;   // the file, as the definition names it: a full path with '/'
    std::string header;  // the header, as the definition includes it
    bool nul_terminated = false;
    std::string element_type = "unsigned char";
    std::uint32_t alignment = 1;
    std::string section;  // empty: the route's own
    array_linkage linkage;
};

// The macro that marks the arrays of `linkage`'s target, HEXINIT_LINKAGE_<id>,
// and the definition that only a shared library's own build has,
// HEXINIT_BUILDING_<id>, or "" for other targets.
std::string linkage_macro(const array_linkage& linkage);
std::string building_definition(const array_linkage& linkage);

// The header that declares the array and its size.
std::string declared_header_text(const declared_array& array);

// The source that defines the array by `route` (INCBIN, EMBED or LIST).
std::string declared_definition_text(const declared_array& array, declared_route route);

// LIST's header of the size, <name>.size.h, and its list of an empty file.
std::string listed_size_text(std::uint64_t size);
extern const char* const empty_list_text;

// A file of a table: the file as its definition names it, and its path in the table.
struct table_file {
    std::string input;
    std::string path;
};

// The name of the array that holds the bytes of the table `name`'s file of
// `path`: by a digest of the path, so that a file added or removed leaves
// the others' definitions as they are.
std::string table_file_symbol(const std::string& name, const std::string& path);

// The table's header; its source, of `files` sorted by path; and its sizes'
// header, <name>.sizes.h, of the files' sizes in that order.
std::string table_header_text(const std::string& name, bool nul_terminated, const array_linkage& linkage);
std::string table_source_text(const std::string& name, const std::string& header,
                              const std::vector<table_file>& sorted_files, const array_linkage& linkage);
std::string table_sizes_text(const std::vector<std::uint64_t>& sizes);

// `text` as a C string literal, as the table writes its paths.
std::string c_string_literal(const std::string& text);

#endif
