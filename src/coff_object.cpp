#include "coff_object.h"

namespace {

// The format's numbers, as Microsoft documents the PE/COFF format.
constexpr std::uint16_t machine_x86 = 0x014c;
constexpr std::uint16_t machine_x64 = 0x8664;
constexpr std::uint16_t machine_arm64 = 0xaa64;

constexpr std::uint32_t initialized_data = 0x00000040;
constexpr std::uint32_t linker_info = 0x00000200;
constexpr std::uint32_t linker_remove = 0x00000800;
constexpr std::uint32_t comdat = 0x00001000;
constexpr std::uint32_t readable = 0x40000000;

constexpr std::int16_t absolute_section = -1;
constexpr std::uint8_t external_class = 2;
constexpr std::uint8_t static_class = 3;
// A second definition of a COMDAT symbol is a link error, not a silent pick.
constexpr std::uint8_t select_no_duplicates = 1;

constexpr std::size_t file_header_size = 20;
constexpr std::size_t section_header_size = 40;
constexpr std::size_t short_name_size = 8;

// The IMAGE_SCN_ALIGN_* flag of a power of two up to 8192: its logarithm
// plus one, in bits 20 to 23.
std::uint32_t alignment_flag(std::uint32_t alignment)
{
    std::uint32_t log = 0;
    while ((std::uint32_t{1} << log) < alignment)
        ++log;
    return (log + 1) << 20;
}

void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// The strings of the string table, after its 4-byte length.
class string_table {
public:
    // Where `text`, NUL-terminated, starts in the table.
    std::uint32_t add(const std::string& text)
    {
        const auto offset = static_cast<std::uint32_t>(4 + strings_.size());
        strings_ += text;
        strings_ += '\0';
        return offset;
    }

    std::string bytes() const
    {
        std::string out;
        put32(out, static_cast<std::uint32_t>(4 + strings_.size()));
        return out + strings_;
    }

private:
    std::string strings_;
};

// A section name: itself, padded, where it fits in 8 bytes, else "/" and its
// offset in the string table, in decimal. A short name that begins with "/"
// would read as such an offset: it goes in the string table too.
std::string section_name_field(const std::string& name, string_table& strings)
{
    const bool fits = name.size() <= short_name_size && name[0] != '/';
    std::string field = fits ? name : "/" + std::to_string(strings.add(name));
    field.resize(short_name_size, '\0');
    return field;
}

// A symbol name: itself, padded, where it fits in 8 bytes, else four zero
// bytes and its offset in the string table.
std::string symbol_name_field(const std::string& name, string_table& strings)
{
    if (name.size() <= short_name_size)
        return name + std::string(short_name_size - name.size(), '\0');
    std::string field(4, '\0');
    put32(field, strings.add(name));
    return field;
}

struct section {
    std::string name;
    std::uint32_t size;
    std::uint32_t file_offset;
    std::uint32_t characteristics;
};

void put_section_header(std::string& out, const section& s, string_table& strings)
{
    out += section_name_field(s.name, strings);
    put32(out, 0);  // virtual size: 0 in an object
    put32(out, 0);  // virtual address
    put32(out, s.size);
    put32(out, s.size == 0 ? 0 : s.file_offset);
    put32(out, 0);  // relocations: none
    put32(out, 0);  // line numbers: none
    put16(out, 0);
    put16(out, 0);
    put32(out, s.characteristics);
}

void put_symbol(std::string& out, const std::string& name, std::uint32_t value, std::int16_t section_number,
                std::uint8_t storage_class, std::uint8_t aux_records, string_table& strings)
{
    out += symbol_name_field(name, strings);
    put32(out, value);
    put16(out, static_cast<std::uint16_t>(section_number));
    put16(out, 0);  // type: not a function
    out += static_cast<char>(storage_class);
    out += static_cast<char>(aux_records);
}

// A COMDAT section's symbol, with its section definition record, and the
// external symbol it defines, which the COMDAT rules make the next one.
void put_comdat(std::string& out, const section& s, std::int16_t number, const std::string& symbol,
                string_table& strings)
{
    put_symbol(out, s.name, 0, number, static_class, 1, strings);
    put32(out, s.size);
    put16(out, 0);  // relocations
    put16(out, 0);  // line numbers
    put32(out, 0);  // checksum: only an exact-match selection compares it
    put16(out, 0);  // associated section: none
    out += static_cast<char>(select_no_duplicates);
    out += std::string(3, '\0');
    put_symbol(out, symbol, 0, number, external_class, 0, strings);
}

std::uint16_t machine_number(coff_machine machine)
{
    switch (machine) {
    case coff_machine::x86:
        return machine_x86;
    case coff_machine::arm64:
        return machine_arm64;
    case coff_machine::x64:
        break;
    }
    return machine_x64;
}

// The linker directives that export the array and its size from a DLL, as
// data, in the spelling that ld, lld-link and link.exe all read. link.exe
// and lld-link look up the names as they stand, so they are the symbols'
// (_name on x86), of which the exported names drop the _; GNU ld puts the
// _ before a directive's name itself, so it gets the C name.
std::string export_directives(const std::string& symbol)
{
    return " -export:" + symbol + ",data -export:" + symbol + "_size,data";
}

}  // namespace

std::optional<coff_machine> coff_machine_named(const std::string& name)
{
    if (name == "x64")
        return coff_machine::x64;
    if (name == "x86")
        return coff_machine::x86;
    if (name == "arm64")
        return coff_machine::arm64;
    return std::nullopt;
}

// The file: the headers, the size's bytes and the directives, then the
// array's bytes (and its 0), the symbol table and the string table. The
// array's bytes come last of the sections' bytes, so that nothing but the
// tables has to wait for them.
std::optional<coff_object> coff_object_around(const coff_array& array, std::uint64_t size)
{
    if (size > UINT32_MAX)
        return std::nullopt;
    const bool x86 = array.machine == coff_machine::x86;
    const std::string prefix = x86 ? "_" : "";
    const std::uint32_t size_width = x86 ? 4 : 8;
    // An empty array would be a section of no bytes, which a linker may
    // place anywhere or drop: a 0 stands in, uncounted, as the other routes do.
    const std::uint64_t zeros = array.nul_terminated || size == 0 ? 1 : 0;
    const std::uint64_t data_size = size + zeros;
    const std::string exported_name = array.for_gnu_ld ? array.name : prefix + array.name;
    const std::string directives = array.exported ? export_directives(exported_name) : "";
    const std::size_t section_count = array.exported ? 3 : 2;
    const std::size_t headers_size = file_header_size + section_count * section_header_size;
    const std::uint64_t head_size = headers_size + size_width + directives.size();
    const std::uint64_t symbol_table_offset = head_size + data_size;
    if (symbol_table_offset > UINT32_MAX)
        return std::nullopt;

    const section data{array.section.empty() ? ".rdata$" + array.name : array.section,
                       static_cast<std::uint32_t>(data_size), static_cast<std::uint32_t>(head_size),
                       initialized_data | readable | comdat | alignment_flag(array.alignment)};
    const section size_section{".rdata$" + array.name + "_size", size_width, static_cast<std::uint32_t>(headers_size),
                               initialized_data | readable | comdat | alignment_flag(size_width)};
    const section directive_section{".drectve", static_cast<std::uint32_t>(directives.size()),
                                    static_cast<std::uint32_t>(headers_size + size_width),
                                    linker_info | linker_remove | alignment_flag(1)};

    string_table strings;
    std::string symbols;
    put_comdat(symbols, data, 1, prefix + array.name, strings);
    put_comdat(symbols, size_section, 2, prefix + array.name + "_size", strings);
    std::uint32_t symbol_count = 6;
    if (x86) {
        // Bit 0: the object is safe for /SAFESEH, as it holds no code.
        put_symbol(symbols, "@feat.00", 1, absolute_section, static_class, 0, strings);
        ++symbol_count;
    }

    coff_object object;
    std::string& head = object.head;
    put16(head, machine_number(array.machine));
    put16(head, static_cast<std::uint16_t>(section_count));
    put32(head, 0);  // no time stamp: the same input gives the same object
    put32(head, static_cast<std::uint32_t>(symbol_table_offset));
    put32(head, symbol_count);
    put16(head, 0);  // no optional header in an object
    put16(head, 0);  // characteristics
    put_section_header(head, data, strings);
    put_section_header(head, size_section, strings);
    if (array.exported)
        put_section_header(head, directive_section, strings);
    put32(head, static_cast<std::uint32_t>(size));
    if (!x86)
        put32(head, static_cast<std::uint32_t>(size >> 32));
    head += directives;

    object.tail = std::string(zeros, '\0') + symbols + strings.bytes();
    if (symbol_table_offset + object.tail.size() - zeros > UINT32_MAX)
        return std::nullopt;
    return object;
}
