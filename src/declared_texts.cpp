#include "declared_texts.h"

#include "sha1.h"
#include "template_text.h"

namespace {

const char* const nul_note_text = ", which a 0 follows that the size does not count";

// The name of `text` as CMake's string(MAKE_C_IDENTIFIER) makes it.
std::string c_identifier_of(const std::string& text)
{
    std::string identifier;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        identifier += kept ? c : '_';
    }
    if (!identifier.empty() && identifier[0] >= '0' && identifier[0] <= '9')
        identifier.insert(0, "_");
    return identifier;
}

std::string file_name_of(const std::string& path)
{
    const std::size_t separator = path.find_last_of('/');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What _hexinit_declared_linkage gives a template: the macro, the shared
// library's building definition, and the macro's definition.
void add_linkage_values(const array_linkage& linkage, template_values& values)
{
    values["target"] = linkage.target;
    values["linkage_macro"] = linkage_macro(linkage);
    values["building_definition"] = building_definition(linkage);
    const char* const templates[] = {"declared_array/plain_linkage.h.in", "declared_array/linkage.h.in",
                                     "declared_array/object_linkage.h.in"};
    values["linkage"] = render_embedded_template(templates[static_cast<int>(linkage.kind)], values);
}

// What _hexinit_template_values gives every template of an array.
template_values array_values(const declared_array& array)
{
    template_values values;
    values["name"] = array.name;
    values["input"] = array.input;
    values["header"] = array.header;
    values["element_type"] = array.element_type;
    values["alignment"] = std::to_string(array.alignment);
    values["file_name"] = file_name_of(array.input);
    values["nul_note"] = array.nul_terminated ? nul_note_text : "";
    add_linkage_values(array.linkage, values);
    return values;
}

// A character of `text` after a backslash where it is one of `escaped`.
std::string escaped_with_backslash(const std::string& text, const char* escaped)
{
    std::string result;
    for (const char c : text) {
        if (std::string(escaped).find(c) != std::string::npos)
            result += '\\';
        result += c;
    }
    return result;
}

// The definition of HEXINIT_PLACED, as _hexinit_placement writes it.
std::string placement_text(const declared_array& array)
{
    std::string gnu;
    std::string msvc;
    std::string pragma;
    if (array.alignment > 1) {
        gnu = "__attribute__((aligned(" + std::to_string(array.alignment) + ")))";
        msvc = "__declspec(align(" + std::to_string(array.alignment) + "))";
    }
    if (!array.section.empty()) {
        gnu += " __attribute__((section(\"" + array.section + "\")))";
        msvc += " __declspec(allocate(\"" + array.section + "\"))";
        pragma = "#pragma section(\"" + array.section + "\", read)";
    }
    template_values values;
    values["name"] = array.name;
    values["gnu_placement"] = gnu;
    values["msvc_placement"] = msvc;
    values["msvc_section_pragma"] = pragma;
    return render_embedded_template("declared_array/placement.h.in", values);
}

std::string incbin_text(const declared_array& array)
{
    template_values values = array_values(array);
    const bool sectioned = !array.section.empty();
    values["elf_data_section"] = sectioned ? array.section : ".rodata." + array.name;
    values["coff_data_section"] = sectioned ? array.section : ".rdata$" + array.name;
    values["macho_data_section"] = sectioned ? array.section : "__TEXT,__const";
    // A string of the assembler's, in a string of C's.
    values["input_literal"] = escaped_with_backslash(escaped_with_backslash(array.input, "\\\""), "\\\"?");
    values["nul_directive"] = array.nul_terminated ? "\".byte 0\\n\"" : "";
    values["exported"] = array.linkage.kind == linkage_kind::shared ? "1" : "0";
    return render_embedded_template("declared_array/incbin.c.in", values);
}

std::string embed_text(const declared_array& array)
{
    template_values values = array_values(array);
    // A header name has no escapes, and ISO C's flags would read a "??=" in
    // it as a trigraph before the lines are joined: a line joined after
    // each ? keeps any two apart.
    std::string embed_path;
    for (const char c : array.input)
        embed_path += c == '?' ? std::string("?\\\n") : std::string(1, c);
    values["embed_path"] = embed_path;
    values["placement"] = placement_text(array);
    values["nul_count"] = array.nul_terminated ? "1" : "0";
    values["embed_parameters"] = array.nul_terminated ? "suffix(,)" : "if_empty(0)";
    values["nul_element"] = array.nul_terminated ? "0\n" : "";
    return render_embedded_template("declared_array/embed.c.in", values);
}

std::string list_text(const declared_array& array)
{
    template_values values = array_values(array);
    values["placement"] = placement_text(array);
    return render_embedded_template("declared_array/list.c.in", values);
}

}  // namespace

const char* const empty_list_text = "{ 0 }\n";

std::string linkage_macro(const array_linkage& linkage)
{
    return "HEXINIT_LINKAGE_" + c_identifier_of(linkage.target);
}

std::string building_definition(const array_linkage& linkage)
{
    return linkage.kind == linkage_kind::shared ? "HEXINIT_BUILDING_" + c_identifier_of(linkage.target) : "";
}

std::string declared_header_text(const declared_array& array)
{
    return render_embedded_template("declared_array/header.h.in", array_values(array));
}

std::string declared_definition_text(const declared_array& array, declared_route route)
{
    switch (route) {
    case declared_route::incbin:
        return incbin_text(array);
    case declared_route::embed:
        return embed_text(array);
    default:
        return list_text(array);
    }
}

std::string listed_size_text(std::uint64_t size)
{
    return "#define HEXINIT_LISTED_SIZE " + std::to_string(size) + "u\n";
}

std::string table_file_symbol(const std::string& name, const std::string& path)
{
    return name + "_file_" + sha1_hex(path).substr(0, 16);
}

std::string table_header_text(const std::string& name, bool nul_terminated, const array_linkage& linkage)
{
    template_values values;
    values["name"] = name;
    values["nul_note"] = nul_terminated ? nul_note_text : "";
    add_linkage_values(linkage, values);
    return render_embedded_template("file_table/header.h.in", values);
}

std::string table_source_text(const std::string& name, const std::string& header,
                              const std::vector<table_file>& sorted_files, const array_linkage& linkage)
{
    std::string declarations;
    std::string entries;
    std::size_t index = 0;
    for (const table_file& file : sorted_files) {
        const std::string symbol = table_file_symbol(name, file.path);
        declarations += "HEXINIT_DEFINED_ELSEWHERE const unsigned char " + symbol + "[];\n";
        entries += "    { " + c_string_literal(file.path) + ", " + symbol + ", HEXINIT_SIZE_" +
                   std::to_string(index++) + " },\n";
    }
    std::size_t length = sorted_files.size();
    // A C array cannot be empty: one entry stands in, uncounted.
    if (sorted_files.empty()) {
        length = 1;
        entries = "    { 0, 0, 0 },\n";
    }
    template_values values;
    values["name"] = name;
    values["header"] = header;
    values["count"] = std::to_string(sorted_files.size());
    values["length"] = std::to_string(length);
    values["declarations"] = declarations;
    values["entries"] = entries;
    add_linkage_values(linkage, values);
    return render_embedded_template("file_table/table.c.in", values);
}

std::string table_sizes_text(const std::vector<std::uint64_t>& sizes)
{
    std::string text;
    for (std::size_t index = 0; index < sizes.size(); ++index)
        text += "#define HEXINIT_SIZE_" + std::to_string(index) + " " + std::to_string(sizes[index]) + "u\n";
    return text;
}

std::string c_string_literal(const std::string& text)
{
    // Bytes outside printable ASCII as octal escapes, which no source
    // character set changes; backslashes, quotation marks and question
    // marks (trigraphs) escaped.
    std::string literal = "\"";
    for (const char c : text) {
        const unsigned value = static_cast<unsigned char>(c);
        if (value >= 32 && value < 127 && c != '"' && c != '?' && c != '\\') {
            literal += c;
        } else {
            literal += '\\';
            literal += static_cast<char>('0' + value / 64);
            literal += static_cast<char>('0' + value / 8 % 8);
            literal += static_cast<char>('0' + value % 8);
        }
    }
    return literal + "\"";
}
