// Writes the COFF object of an arbitrary declared array (its machine, name,
// section, alignment, 0 and export, for any linker or GNU ld, taken from the
// input, then its bytes), reads it back with the tests' plain reader of the
// format, and stops at any field that differs from what the array asks for. Sizes near the format's
// 32-bit limit are asked for too, without their bytes: the object is made
// exactly where the file it describes would fit.
#include "coff_object.h"
#include "../support/coff_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The format's numbers, as its description gives them.
constexpr std::uint32_t initialized_data = 0x40;
constexpr std::uint32_t link_info = 0x200;
constexpr std::uint32_t link_remove = 0x800;
constexpr std::uint32_t comdat = 0x1000;
constexpr std::uint32_t memory_read = 0x40000000;
constexpr std::uint8_t external_class = 2;
constexpr std::uint8_t static_class = 3;
constexpr std::uint8_t no_duplicates = 1;

[[noreturn]] void fail(const std::string& what, const coff_array& array)
{
    std::fprintf(stderr, "the object of \"%s\" (section \"%s\", alignment %u, machine %d) %s\n", array.name.c_str(),
                 array.section.c_str(), static_cast<unsigned>(array.alignment), static_cast<int>(array.machine),
                 what.c_str());
    std::abort();
}

void expect(bool holds, const std::string& what, const coff_array& array)
{
    if (!holds)
        fail(what, array);
}

// The IMAGE_SCN_ALIGN_* value of a power of two: from 0x00100000 for 1 up
// to 0x00e00000 for 8192.
std::uint32_t align_flag(std::uint32_t alignment)
{
    std::uint32_t flag = 0x00100000;
    for (std::uint32_t a = 1; a < alignment; a *= 2)
        flag += 0x00100000;
    return flag;
}

// Takes the input's bytes one at a time, 0 once they run out.
class input_bytes {
public:
    input_bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string rest() { return std::string(reinterpret_cast<const char*>(data_ + at_), size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A C identifier of `length` characters from the input.
std::string identifier(input_bytes& input, std::size_t length)
{
    const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    const std::string others = first + "0123456789";
    std::string name(1, first[input.next() % first.size()]);
    while (name.size() < length)
        name += others[input.next() % others.size()];
    return name;
}

// A section name of `length` bytes of any value but 0, which hexinit_coff
// refuses.
std::string section_name(input_bytes& input, std::size_t length)
{
    std::string name;
    while (name.size() < length) {
        const char c = static_cast<char>(input.next());
        name += c == '\0' ? '.' : c;
    }
    return name;
}

std::uint64_t little_value(const std::string& bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The external symbol `name` of the section `number` (1-based), right after
// that section's own symbol with its COMDAT definition.
void expect_comdat_symbol(const coff_read& object, const std::string& name, std::size_t number, const coff_array& array)
{
    const coff_section_read& section = object.sections.at(number - 1);
    const coff_symbol_read& symbol = object.symbol(name);
    expect(symbol.section == static_cast<std::int16_t>(number), name + " is in another section", array);
    expect(symbol.storage_class == external_class && symbol.value == 0 && symbol.type == 0 && symbol.aux_count == 0,
           name + " is not external data at the section's start", array);
    const coff_symbol_read* before = nullptr;
    for (const coff_symbol_read& s : object.symbols) {
        if (s.index + 1 + s.aux_count == symbol.index)
            before = &s;
    }
    expect(before != nullptr && before->name == section.name && before->section == symbol.section &&
               before->storage_class == static_class && before->aux_count == 1,
           name + " does not follow its section's symbol", array);
    expect(before->aux_length == section.raw_size && before->aux_selection == no_duplicates,
           name + "'s section definition is wrong", array);
}

// An array of `bytes`: its object read back, field by field.
void check_object(const coff_array& array, const std::string& bytes)
{
    const std::optional<coff_object> made = coff_object_around(array, bytes.size());
    expect(made.has_value(), "was refused", array);
    coff_read object;
    try {
        object = read_coff(made->head + bytes + made->tail);
    } catch (const std::exception& error) {
        fail(std::string("does not read back: ") + error.what(), array);
    }
    const bool x86 = array.machine == coff_machine::x86;
    const std::uint16_t machine = x86 ? 0x014c : array.machine == coff_machine::arm64 ? 0xaa64 : 0x8664;
    const std::string prefix = x86 ? "_" : "";
    const std::uint32_t size_width = x86 ? 4 : 8;
    expect(object.machine == machine, "names another machine", array);
    expect(object.time_stamp == 0 && object.optional_header_size == 0 && object.characteristics == 0,
           "has a time stamp, an optional header or an image's flags", array);
    expect(object.sections.size() == (array.exported ? 3u : 2u), "has other sections", array);

    const coff_section_read& data = object.sections[0];
    const std::string data_name = array.section.empty() ? ".rdata$" + array.name : array.section;
    expect(data.name == data_name, "names the array's section \"" + data.name + "\"", array);
    const bool zero_after = array.nul_terminated || bytes.empty();
    expect(data.bytes == (zero_after ? bytes + '\0' : bytes), "holds other bytes", array);
    expect(data.characteristics == (initialized_data | memory_read | comdat | align_flag(array.alignment)),
           "gives the array's section other flags", array);

    const coff_section_read& size = object.sections[1];
    expect(size.name == ".rdata$" + array.name + "_size", "names the size's section \"" + size.name + "\"", array);
    expect(size.raw_size == size_width && little_value(size.bytes) == bytes.size(), "holds another size", array);
    expect(size.characteristics == (initialized_data | memory_read | comdat | align_flag(size_width)),
           "gives the size's section other flags", array);

    for (const coff_section_read& s : object.sections) {
        expect(s.virtual_size == 0 && s.virtual_address == 0 && s.relocation_count == 0 && s.relocations_offset == 0,
               "places or relocates section " + s.name, array);
        for (const coff_section_read& other : object.sections) {
            const bool apart = &s == &other || s.raw_size == 0 || other.raw_size == 0 ||
                               s.raw_offset + s.raw_size <= other.raw_offset ||
                               other.raw_offset + other.raw_size <= s.raw_offset;
            expect(apart, "lays " + s.name + " over " + other.name, array);
        }
    }

    if (array.exported) {
        const coff_section_read& directives = object.sections[2];
        expect(directives.name == ".drectve", "names its directives \"" + directives.name + "\"", array);
        expect(directives.characteristics == (link_info | link_remove | align_flag(1)),
               "gives the directives other flags", array);
        // The array and its size by their symbols' names, which link.exe and
        // lld-link look up as they stand, or by their C names, to which GNU
        // ld puts the machine's prefix itself.
        const std::string exported = (array.for_gnu_ld ? "" : prefix) + array.name;
        expect(directives.bytes == " -export:" + exported + ",data -export:" + exported + "_size,data",
               "gives the directives \"" + directives.bytes + "\"", array);
    }

    expect_comdat_symbol(object, prefix + array.name, 1, array);
    expect_comdat_symbol(object, prefix + array.name + "_size", 2, array);
    std::size_t symbols = object.symbols.size();
    if (x86) {
        const coff_symbol_read& feature = object.symbol("@feat.00");
        expect(feature.section == -1 && feature.storage_class == static_class && (feature.value & 1) == 1,
               "is not marked safe for /SAFESEH", array);
        --symbols;
    }
    expect(symbols == 4, "has other symbols", array);
}

// An array of `size` bytes near the 32-bit limit, whose bytes are not
// made: an object exactly where the whole file's size fits in 32 bits, with
// the size and the symbol table's offset that its head gives.
void check_limit(const coff_array& array, std::uint64_t size)
{
    const std::optional<coff_object> small = coff_object_around(array, 1);
    expect(small.has_value(), "of one byte was refused", array);
    const std::uint64_t fixed = small->head.size() + small->tail.size() - (array.nul_terminated ? 1 : 0);
    const std::uint64_t zeros = array.nul_terminated ? 1 : 0;
    const std::optional<coff_object> made = coff_object_around(array, size);
    expect(made.has_value() == (fixed + size + zeros <= UINT32_MAX), "is refused, or made, wrongly at the limit",
           array);
    if (!made)
        return;
    const std::uint32_t size_width = array.machine == coff_machine::x86 ? 4 : 8;
    const std::size_t size_at = 20 + 40 * (array.exported ? 3 : 2);
    expect(little_value(made->head.substr(size_at, size_width)) == size, "holds another size at the limit", array);
    expect(little_value(made->head.substr(8, 4)) == made->head.size() + size + zeros,
           "puts the symbol table elsewhere at the limit", array);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    input_bytes input(data, size);
    coff_array array;
    const coff_machine machines[] = {coff_machine::x64, coff_machine::x86, coff_machine::arm64};
    array.machine = machines[input.next() % 3];
    const std::uint8_t options = input.next();
    array.nul_terminated = (options & 1) != 0;
    array.exported = (options & 2) != 0;
    array.for_gnu_ld = (options & 16) != 0;
    const bool at_the_limit = (options & 8) != 0;
    array.alignment = std::uint32_t{1} << (input.next() % 14);
    array.name = identifier(input, 1 + input.next() % 40);
    if ((options & 4) != 0)
        array.section = section_name(input, 1 + input.next() % 40);
    if (at_the_limit) {
        const std::uint64_t below = std::uint64_t{input.next()} << 8 | input.next();
        const std::uint64_t above = input.next() % 4;
        check_limit(array, UINT32_MAX - below + above);
    } else {
        check_object(array, input.rest());
    }
    return 0;
}
