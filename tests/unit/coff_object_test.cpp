// The COFF object of a declared array, read back by a plain reader of the
// format: what each machine's linker needs to find the array and its size,
// keep them apart from other objects' and drop them when unused.

#include "coff_object.h"
#include "../support/coff_reader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The format's numbers, as its description gives them.
constexpr std::uint32_t initialized_data = 0x40;
constexpr std::uint32_t link_info = 0x200;
constexpr std::uint32_t link_remove = 0x800;
constexpr std::uint32_t comdat = 0x1000;
constexpr std::uint32_t align_mask = 0x00f00000;
constexpr std::uint32_t memory_read = 0x40000000;
constexpr std::uint32_t memory_write = 0x80000000;
constexpr std::uint32_t memory_execute = 0x20000000;
constexpr std::uint8_t external_class = 2;
constexpr std::uint8_t static_class = 3;
constexpr std::uint8_t no_duplicates = 1;

// The IMAGE_SCN_ALIGN_* value of each alignment, from the format's table.
std::uint32_t align_flag(std::uint32_t alignment)
{
    const std::uint32_t table[] = {0x00100000, 0x00200000, 0x00300000, 0x00400000, 0x00500000, 0x00600000, 0x00700000,
                                   0x00800000, 0x00900000, 0x00a00000, 0x00b00000, 0x00c00000, 0x00d00000, 0x00e00000};
    for (std::uint32_t i = 0; i < 14; ++i) {
        if ((std::uint32_t{1} << i) == alignment)
            return table[i];
    }
    ADD_FAILURE() << "no flag for " << alignment;
    return 0;
}

std::string random_bytes(std::size_t size)
{
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string object_of(const coff_array& array, const std::string& bytes)
{
    const std::optional<coff_object> object = coff_object_around(array, bytes.size());
    if (!object) {
        ADD_FAILURE() << "no object for " << bytes.size() << " bytes";
        return "";
    }
    return object->head + bytes + object->tail;
}

struct machine_facts {
    coff_machine machine;
    std::uint16_t number;
    const char* prefix;        // of C names
    std::uint32_t size_width;  // of size_t
};

const machine_facts machines[] = {
    {coff_machine::x64, 0x8664, "", 8},
    {coff_machine::x86, 0x014c, "_", 4},
    {coff_machine::arm64, 0xaa64, "", 8},
};

std::uint64_t size_value(const std::string& bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The section of a COMDAT symbol: its section's symbol, with the section
// definition, must come right before it, and pick no duplicate.
void expect_comdat_symbol(const coff_read& object, const std::string& symbol_name, const coff_section_read& section,
                          const std::string& context)
{
    const coff_symbol_read& symbol = object.symbol(symbol_name);
    ASSERT_GT(symbol.section, 0) << context;
    EXPECT_EQ(&object.sections.at(static_cast<std::size_t>(symbol.section - 1)), &section) << context;
    EXPECT_EQ(symbol.storage_class, external_class) << symbol_name << ", " << context;
    EXPECT_EQ(symbol.value, 0u) << context;
    EXPECT_EQ(symbol.type, 0u) << "data, not a function: " << context;
    ASSERT_GE(symbol.index, 2u) << context;
    const coff_symbol_read* before = nullptr;
    for (const auto& s : object.symbols) {
        if (s.index + 1 + s.aux_count == symbol.index)
            before = &s;
    }
    ASSERT_NE(before, nullptr) << context;
    EXPECT_EQ(before->name, section.name) << context;
    EXPECT_EQ(before->section, symbol.section) << context;
    EXPECT_EQ(before->storage_class, static_class) << context;
    EXPECT_EQ(before->aux_count, 1) << context;
    EXPECT_EQ(before->aux_length, section.raw_size) << context;
    EXPECT_EQ(before->aux_selection, no_duplicates) << context;
}

// Every machine, with and without the 0, each alignment's flag, the
// default and a long section name, and the export directives, for bytes
// of several sizes: the array's bytes, its size of the machine's width,
// and the symbols that name them.
TEST(coff_object, defines_the_array_and_its_size_for_each_machine)
{
    const struct {
        const char* name;
        const char* section;
        std::uint32_t alignment;
        bool nul;
        bool exported;
        std::size_t size;
    } cases[] = {
        {"blob", "", 1, false, false, 13},
        {"text", "", 2, true, false, 1},
        {"empty", "", 4, false, false, 0},
        {"empty_nul", "", 8, true, false, 0},
        {"aligned", "", 64, false, false, 100},
        {"page", "", 4096, false, true, 4097},
        {"largest", "", 8192, true, false, 3},
        {"placed", ".hexinit_placed", 16, false, false, 7},
        {"short_section", "data", 1, false, true, 5},
        {"exactly8", ".rdata$a", 32, false, false, 2},
        // Short, but read as an offset in the string table if written as it is.
        {"slashed", "/4", 8, false, false, 3},
        {"a_name_longer_than_eight_bytes", "", 128, true, true, 1000},
    };
    for (const machine_facts& facts : machines) {
        for (const auto& c : cases) {
            const std::string context = std::string(c.name) + " for machine " + std::to_string(facts.number);
            coff_array array;
            array.machine = facts.machine;
            array.name = c.name;
            array.section = c.section;
            array.alignment = c.alignment;
            array.nul_terminated = c.nul;
            array.exported = c.exported;
            const std::string bytes = random_bytes(c.size);
            const coff_read object = read_coff(object_of(array, bytes));

            EXPECT_EQ(object.machine, facts.number) << context;
            EXPECT_EQ(object.time_stamp, 0u) << context;
            EXPECT_EQ(object.optional_header_size, 0u) << context;
            // An object's header has none of the flags, which are an image's.
            EXPECT_EQ(object.characteristics, 0u) << context;
            ASSERT_EQ(object.sections.size(), c.exported ? 3u : 2u) << context;

            const std::string data_name = *c.section ? c.section : ".rdata$" + std::string(c.name);
            const coff_section_read& data = object.section(data_name);
            const bool zero_after = c.nul || c.size == 0;
            EXPECT_EQ(data.bytes, zero_after ? bytes + '\0' : bytes) << context;
            EXPECT_EQ(data.characteristics & ~align_mask, initialized_data | memory_read | comdat) << context;
            EXPECT_EQ(data.characteristics & align_mask, align_flag(c.alignment)) << context;

            const coff_section_read& size = object.section(".rdata$" + std::string(c.name) + "_size");
            EXPECT_EQ(size.raw_size, facts.size_width) << context;
            EXPECT_EQ(size_value(size.bytes), c.size) << context;
            EXPECT_EQ(size.characteristics & ~align_mask, initialized_data | memory_read | comdat) << context;
            EXPECT_EQ(size.characteristics & align_mask, align_flag(facts.size_width)) << context;

            // Objects of data alone: nothing to relocate, nothing placed.
            for (const auto& s : object.sections) {
                EXPECT_EQ(s.relocation_count, 0u) << s.name << ", " << context;
                EXPECT_EQ(s.relocations_offset, 0u) << s.name << ", " << context;
                EXPECT_EQ(s.virtual_size, 0u) << s.name << ", " << context;
                EXPECT_EQ(s.virtual_address, 0u) << s.name << ", " << context;
                EXPECT_EQ(s.characteristics & (memory_write | memory_execute), 0u) << s.name << ", " << context;
            }

            expect_comdat_symbol(object, facts.prefix + std::string(c.name), data, context);
            expect_comdat_symbol(object, facts.prefix + std::string(c.name) + "_size", size, context);
        }
    }
}

// The sections' bytes lie apart, each within the file, before the symbols.
TEST(coff_object, lays_the_sections_bytes_apart)
{
    for (const machine_facts& facts : machines) {
        coff_array array;
        array.machine = facts.machine;
        array.name = "laid_out";
        array.exported = true;
        array.nul_terminated = true;
        const coff_read object = read_coff(object_of(array, random_bytes(333)));
        for (const auto& a : object.sections) {
            for (const auto& b : object.sections) {
                if (&a == &b)
                    continue;
                const bool apart =
                    a.raw_offset + a.raw_size <= b.raw_offset || b.raw_offset + b.raw_size <= a.raw_offset;
                EXPECT_TRUE(apart) << a.name << " and " << b.name;
            }
        }
    }
}

// A DLL's object exports the array and its size as data, by their symbols'
// names for link.exe and lld-link (_shared_blob on x86), by their C names
// for GNU ld, which decorates them itself, in a section that the linker
// reads and leaves out of the image; an object for a program has none.
TEST(coff_object, exports_from_a_dll_only)
{
    for (const machine_facts& facts : machines) {
        coff_array array;
        array.machine = facts.machine;
        array.name = "shared_blob";
        array.exported = true;
        const coff_read object = read_coff(object_of(array, "abc"));
        const coff_section_read& directives = object.section(".drectve");
        EXPECT_EQ(directives.characteristics, link_info | link_remove | align_flag(1));
        const std::string text = " " + directives.bytes + " ";
        const std::string symbol = std::string(facts.prefix) + "shared_blob";
        EXPECT_NE(text.find(" -export:" + symbol + ",data "), std::string::npos) << directives.bytes;
        EXPECT_NE(text.find(" -export:" + symbol + "_size,data "), std::string::npos) << directives.bytes;

        array.for_gnu_ld = true;
        const std::string gnu = " " + read_coff(object_of(array, "abc")).section(".drectve").bytes + " ";
        EXPECT_NE(gnu.find(" -export:shared_blob,data "), std::string::npos) << gnu;
        EXPECT_NE(gnu.find(" -export:shared_blob_size,data "), std::string::npos) << gnu;
        array.for_gnu_ld = false;

        array.exported = false;
        const coff_read plain = read_coff(object_of(array, "abc"));
        for (const auto& s : plain.sections)
            EXPECT_NE(s.name, ".drectve");
    }
}

// An x86 object says it is safe for /SAFESEH, as MSVC's objects do, which
// a linker asked for safe exception handlers needs of every object.
TEST(coff_object, marks_x86_objects_safe_for_safeseh)
{
    coff_array array;
    array.machine = coff_machine::x86;
    array.name = "blob";
    const coff_read object = read_coff(object_of(array, "x"));
    const coff_symbol_read& feature = object.symbol("@feat.00");
    EXPECT_EQ(feature.section, -1);
    EXPECT_EQ(feature.storage_class, static_class);
    EXPECT_EQ(feature.value & 1, 1u);
}

// The format's offsets are 32-bit: the largest array that fits is written,
// and one byte more is refused, with the 0 counted.
TEST(coff_object, refuses_what_32_bit_offsets_cannot_reach)
{
    for (const bool nul : {false, true}) {
        coff_array array;
        array.name = "huge";
        array.nul_terminated = nul;
        const std::optional<coff_object> small = coff_object_around(array, 1);
        ASSERT_TRUE(small);
        // The tables after the bytes are the same for any size.
        const std::uint64_t fixed = small->head.size() + small->tail.size() - (nul ? 1 : 0);
        const std::uint64_t largest = UINT32_MAX - fixed - (nul ? 1 : 0);
        EXPECT_TRUE(coff_object_around(array, largest)) << nul;
        EXPECT_FALSE(coff_object_around(array, largest + 1)) << nul;
        EXPECT_FALSE(coff_object_around(array, std::uint64_t{1} << 32)) << nul;
        EXPECT_FALSE(coff_object_around(array, UINT64_MAX - 8)) << nul;
    }
}

// The largest size the format holds is written whole in the object's size,
// for the 64-bit machines.
TEST(coff_object, writes_sizes_past_16_bits)
{
    coff_array array;
    array.name = "wide";
    const std::uint64_t size = 0xfedcba98u;
    const std::optional<coff_object> object = coff_object_around(array, size);
    ASSERT_TRUE(object);
    const std::size_t size_at = object->head.size() - 8;
    EXPECT_EQ(size_value(object->head.substr(size_at, 8)), size);
}

TEST(coff_object, names_the_machines)
{
    EXPECT_EQ(coff_machine_named("x64"), coff_machine::x64);
    EXPECT_EQ(coff_machine_named("x86"), coff_machine::x86);
    EXPECT_EQ(coff_machine_named("arm64"), coff_machine::arm64);
    EXPECT_FALSE(coff_machine_named("X64"));
    EXPECT_FALSE(coff_machine_named("amd64"));
}

}  // namespace
