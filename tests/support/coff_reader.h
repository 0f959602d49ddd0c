/*
 * Turns the bytes of an object, held in one string, into a coff_read whose sections and symbols
 * can then be looked up by name. read_coff takes the header first, since the section count, the
 * symbol table and the string table behind it are all found from there. Numbers pass through
 * coff_little, which refuses to read past the end, and long names through coff_string_at. A broken
 * object or a name that is not found ends in an exception, so callers need not test for an empty
 * result.
 */
#ifndef HEXINIT_TESTS_COFF_READER_H
#define HEXINIT_TESTS_COFF_READER_H

// A plain reader of COFF object files, written from the format's
// description, for the tests to read back what the writer made: the file
// header, the sections with their bytes, and the symbols with the section
// definitions of COMDAT sections. It checks what it reads against the
// file's size and throws where the object does not hold together.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct coff_section_read {
    std::string name;
    std::uint32_t virtual_size = 0;
    std::uint32_t virtual_address = 0;
    std::uint32_t raw_size = 0;
    std::uint32_t raw_offset = 0;
    std::uint32_t relocations_offset = 0;
    std::uint16_t relocation_count = 0;
    std::uint32_t characteristics = 0;
    std::string bytes;
};

struct coff_symbol_read {
    std::string name;
    std::uint32_t value = 0;
    std::int16_t section = 0;  // 1-based; -1 absolute
    std::uint16_t type = 0;
    std::uint8_t storage_class = 0;
    std::uint8_t aux_count = 0;
    // The section definition a section's symbol carries.
    std::uint32_t aux_length = 0;
    // Stays 0, like aux_length, for a symbol without aux records.
    std::uint8_t aux_selection = 0;
    // Because aux records count, indexes can have gaps and differ from positions in
    // coff_read::symbols.
    std::size_t index = 0;  // in the table, aux records counted
};

struct coff_read {
    std::uint16_t machine = 0;
    std::uint32_t time_stamp = 0;
    std::uint16_t optional_header_size = 0;
    std::uint16_t characteristics = 0;
    std::vector<coff_section_read> sections;
    std::vector<coff_symbol_read> symbols;

    // The first match in table order wins where sections share a name. The reference points into
    // this object's vector, so it must not outlive the object.
    const coff_section_read& section(const std::string& name) const
    {
        for (const auto& s : sections) {
            if (s.name == name)
                return s;
        }
        throw std::runtime_error("no section " + name);
    }

    const coff_symbol_read& symbol(const std::string& name) const
    {
        for (const auto& s : symbols) {
            // A section's own symbol has an aux record, so the test for none passes over it and
            // finds a plain symbol even where both have the same name.
            if (s.name == name && s.aux_count == 0)
                return s;
        }
        throw std::runtime_error("no symbol " + name);
    }
};

// Goes from the last byte down, so the lowest address ends up least significant: the bytes 34 12
// give 0x12, then 0x1234. The result holds 32 bits, so width must be at most 4.
inline std::uint32_t coff_little(const std::string& file, std::size_t at, std::size_t width)
{
    if (at + width > file.size())
        throw std::runtime_error("read past the end of the object at " + std::to_string(at));
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(file[at + i]);
    return value;
}

inline std::string coff_string_at(const std::string& file, std::size_t table, std::uint32_t offset)
{
    const std::uint32_t table_size = coff_little(file, table, 4);
    // Offsets count from the start of the table, whose first 4 bytes are its size, so the first
    // name can start at 4.
    if (offset < 4 || offset >= table_size)
        throw std::runtime_error("a name outside the string table");
    const std::size_t end = file.find('\0', table + offset);
    // The closing zero must lie inside the table too, not just somewhere later in the file.
    if (end == std::string::npos || end >= table + table_size)
        throw std::runtime_error("a name not ended in the string table");
    return file.substr(table + offset, end - table - offset);
}

// An 8-byte name field, padded with zeros.
inline std::string coff_short_name(const std::string& file, std::size_t at)
{
    const std::string field = file.substr(at, 8);
    return field.substr(0, field.find('\0'));
}

inline coff_read read_coff(const std::string& file)
{
    coff_read object;
    object.machine = static_cast<std::uint16_t>(coff_little(file, 0, 2));
    const std::uint16_t section_count = static_cast<std::uint16_t>(coff_little(file, 2, 2));
    object.time_stamp = coff_little(file, 4, 4);
    const std::uint32_t symbol_table = coff_little(file, 8, 4);
    const std::uint32_t symbol_count = coff_little(file, 12, 4);
    object.optional_header_size = static_cast<std::uint16_t>(coff_little(file, 16, 2));
    object.characteristics = static_cast<std::uint16_t>(coff_little(file, 18, 2));
    // Symbol records take 18 bytes each and the strings follow them directly. Widening before the
    // multiplication keeps a large count from wrapping at 32 bits where std::size_t is wider.
    const std::size_t string_table = std::size_t{symbol_table} + std::size_t{symbol_count} * 18;
    // The table's size includes its own 4 bytes: with 2 symbols at 100 the table starts at 136,
    // and without strings the file is 140 bytes long.
    if (coff_little(file, string_table, 4) + string_table != file.size())
        throw std::runtime_error("the string table does not end the object");

    for (std::uint16_t i = 0; i < section_count; ++i) {
        // Past the 20-byte file header and any optional header, 40 bytes a section: without an
        // optional header, the third starts at 100.
        const std::size_t at = 20 + object.optional_header_size + std::size_t{i} * 40;
        coff_section_read s;
        s.name = coff_short_name(file, at);
        // A name too long for the field is stored as a slash and a decimal offset: "/4" is the
        // first string of the table.
        if (!s.name.empty() && s.name[0] == '/')
            s.name = coff_string_at(file, string_table, static_cast<std::uint32_t>(std::stoul(s.name.substr(1))));
        s.virtual_size = coff_little(file, at + 8, 4);
        s.virtual_address = coff_little(file, at + 12, 4);
        s.raw_size = coff_little(file, at + 16, 4);
        s.raw_offset = coff_little(file, at + 20, 4);
        s.relocations_offset = coff_little(file, at + 24, 4);
        s.relocation_count = static_cast<std::uint16_t>(coff_little(file, at + 32, 2));
        s.characteristics = coff_little(file, at + 36, 4);
        if (std::size_t{s.raw_offset} + s.raw_size > symbol_table)
            throw std::runtime_error("section " + s.name + " runs into the symbol table");
        s.bytes = file.substr(s.raw_offset, s.raw_size);
        object.sections.push_back(s);
    }

    for (std::uint32_t i = 0; i < symbol_count; ++i) {
        const std::size_t at = symbol_table + std::size_t{i} * 18;
        coff_symbol_read s;
        s.index = i;
        s.name = coff_little(file, at, 4) == 0 ? coff_string_at(file, string_table, coff_little(file, at + 4, 4))
                                               : coff_short_name(file, at);
        s.value = coff_little(file, at + 8, 4);
        // The cast to a signed type turns 0xffff into -1.
        s.section = static_cast<std::int16_t>(coff_little(file, at + 12, 2));
        s.type = static_cast<std::uint16_t>(coff_little(file, at + 14, 2));
        s.storage_class = static_cast<std::uint8_t>(coff_little(file, at + 16, 1));
        s.aux_count = static_cast<std::uint8_t>(coff_little(file, at + 17, 1));
        if (s.aux_count > 0) {
            s.aux_length = coff_little(file, at + 18, 4);
            s.aux_selection = static_cast<std::uint8_t>(coff_little(file, at + 18 + 14, 1));
        }
        object.symbols.push_back(s);
        // Steps over the aux records, which are not symbols: after a symbol at 0 with one aux
        // record, the next is read at 2.
        i += s.aux_count;
    }
    return object;
}

#endif
