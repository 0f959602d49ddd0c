// hexinit-embed: writes, for any build system, what hexinit_add_declared_array
// and hexinit_add_file_table write in a CMake build, from the same templates:
// `array` the definition and header of one array, `table` a table of many
// files. Refusals, as the CMake functions' refusals, end it with status 2 and
// a message; so does any failure, which leaves every output as it was.

#include "compiler_probe.h"
#include "console_text.h"
#include "declared_texts.h"
#include "embed_outputs.h"
#include "folder_listing.h"
#include "make_depfile.h"
#include "program_arguments.h"
#include "sha1.h"
#include "system_files.h"
#include "table_index.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef HEXINIT_VERSION
// A build may define the version, and it must do so as a string literal: main joins it to the
// words beside it by the compiler's joining of adjacent literals, which a number or a bare word
// would break.
#define HEXINIT_VERSION "unknown"
#endif

namespace {

// Printed to standard output for --help, and to standard error below the message of a mistake in
// the arguments. parse_arguments holds the same options in its sets and its chain of tests, so an
// option added or renamed there needs its line changed here too.
const char* const usage_text =
    "Usage: hexinit-embed array --name NAME [OPTION]... INPUT OUTPUT\n"
    "       hexinit-embed table --name NAME [--directory DIR [--pattern GLOB]...] [OPTION]... [FILE]... OUTPUT\n"
    "       hexinit-embed index LISTING HEADER\n"
    "Writes the C source OUTPUT (or, by --route object, the COFF object) that defines\n"
    "the array NAME of INPUT's bytes and NAME_size, or the table NAME of many files,\n"
    "and the header that declares them, as hexinit_add_declared_array and\n"
    "hexinit_add_file_table write them; or, by index, the header of a table's\n"
    "index, which its find looks paths up in, for the paths of LISTING, one a line.\n"
    "\n"
    "  --header FILE          the header (NAME.h beside OUTPUT by default)\n"
    "  --route ROUTE          auto (the default), incbin, embed, list or object\n"
    "  --compiler COMMAND     the C compiler and its options, which auto probes\n"
    "                         (by default $CC, else cc)\n"
    "  --machine MACHINE      object's machine: x64 (the default), x86 or arm64\n"
    "  --for-gnu-ld           object: a DLL's exports as GNU ld (MinGW) reads them\n"
    "  --nul-terminated       a 0 after the bytes, which the size does not count\n"
    "  --element-type TYPE    array: \"unsigned char\" (the default) or char\n"
    "  --alignment N          a power of two, 1 by default\n"
    "  --section NAME         array: the section of the bytes\n"
    "  --linkage KIND         plain (the default), shared (a shared library's\n"
    "                         arrays, exported) or object (an object library's)\n"
    "  --target NAME          the library whose macros mark the arrays (NAME by default)\n"
    "  --depfile FILE         a dependency file in Make's format, for Make, Ninja, Meson\n"
    "  --directory DIR        table: every file below DIR, or those that match a --pattern\n"
    "  --pattern GLOB         table: the names of DIR's files to take\n"
    "  --whence DIR           table: the folder the paths are relative to (.)\n"
    "  --prefix PATH          table: put in front of every path\n"
    "  --parts N              table: the files' bytes in N sources, OUTPUT's name\n"
    "                         with .part0 ... before its extension (1 by default)\n"
    "  -h, --help             this text\n"
    "  --version              the version\n";

// A refusal, or a failure: the message and status 2.
int refuse(const std::string& message)
{
    // The status is the return value, so that a caller can print and leave in one statement,
    // `return refuse(...)`. Status 2 is given even where the message itself cannot be written.
    write_text(stderr, "hexinit-embed: " + message + "\n");
    return 2;
}

// For a failure that has already tested true: an embed_failure converts to false where nothing
// went wrong, which is what the `if (embed_failure failure = ...)` statements below rely on.
int failure_status(const embed_failure& failure)
{
    return refuse(failure.file + ": " + failure.reason);
}

// The ranges are spelled out because isalnum depends on the locale and is undefined for the
// negative char values that UTF-8 bytes can have. "_9a" passes and "9a" does not. The empty name
// is tested apart, since all_of is true of an empty range.
bool is_c_identifier(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The keywords of C (to C23) and C++ (to C++23), and the names of
// <stddef.h>, which the header includes: no array can be declared by them.
bool is_reserved_name(const std::string& name)
{
    // Compared exactly, case included: "NULL" is reserved and "null" is not. The set is built
    // once, at the first call.
    static const std::set<std::string> reserved = {"alignas",
                                                   "alignof",
                                                   "auto",
                                                   "bool",
                                                   "break",
                                                   "case",
                                                   "char",
                                                   "const",
                                                   "constexpr",
                                                   "continue",
                                                   "default",
                                                   "do",
                                                   "double",
                                                   "else",
                                                   "enum",
                                                   "extern",
                                                   "false",
                                                   "float",
                                                   "for",
                                                   "goto",
                                                   "if",
                                                   "inline",
                                                   "int",
                                                   "long",
                                                   "nullptr",
                                                   "register",
                                                   "restrict",
                                                   "return",
                                                   "short",
                                                   "signed",
                                                   "sizeof",
                                                   "static",
                                                   "static_assert",
                                                   "struct",
                                                   "switch",
                                                   "thread_local",
                                                   "true",
                                                   "typedef",
                                                   "typeof",
                                                   "typeof_unqual",
                                                   "union",
                                                   "unsigned",
                                                   "void",
                                                   "volatile",
                                                   "while",
                                                   "_Alignas",
                                                   "_Alignof",
                                                   "_Atomic",
                                                   "_BitInt",
                                                   "_Bool",
                                                   "_Complex",
                                                   "_Decimal128",
                                                   "_Decimal32",
                                                   "_Decimal64",
                                                   "_Generic",
                                                   "_Imaginary",
                                                   "_Noreturn",
                                                   "_Static_assert",
                                                   "_Thread_local",
                                                   "and",
                                                   "and_eq",
                                                   "asm",
                                                   "bitand",
                                                   "bitor",
                                                   "catch",
                                                   "char8_t",
                                                   "char16_t",
                                                   "char32_t",
                                                   "class",
                                                   "compl",
                                                   "concept",
                                                   "const_cast",
                                                   "consteval",
                                                   "constinit",
                                                   "co_await",
                                                   "co_return",
                                                   "co_yield",
                                                   "decltype",
                                                   "delete",
                                                   "dynamic_cast",
                                                   "explicit",
                                                   "export",
                                                   "friend",
                                                   "mutable",
                                                   "namespace",
                                                   "new",
                                                   "noexcept",
                                                   "not",
                                                   "not_eq",
                                                   "operator",
                                                   "or",
                                                   "or_eq",
                                                   "private",
                                                   "protected",
                                                   "public",
                                                   "reinterpret_cast",
                                                   "requires",
                                                   "static_cast",
                                                   "template",
                                                   "this",
                                                   "throw",
                                                   "try",
                                                   "typeid",
                                                   "typename",
                                                   "using",
                                                   "virtual",
                                                   "wchar_t",
                                                   "xor",
                                                   "xor_eq",
                                                   "size_t",
                                                   "ptrdiff_t",
                                                   "max_align_t",
                                                   "nullptr_t",
                                                   "NULL",
                                                   "offsetof"};
    return reserved.count(name) != 0;
}

// A power of two from 1 to 2^28, or 0.
std::uint32_t alignment_named(const std::string& text)
{
    // The text is compared with each power as to_string writes it, so nothing is parsed and
    // nothing can overflow: "8" matches at the fourth pass, while "08", "+8" and "12" match none
    // and give 0. The last doubling reaches 2^29, which still fits in 32 bits and ends the loop.
    for (std::uint32_t alignment = 1; alignment <= (std::uint32_t{1} << 28); alignment *= 2) {
        if (text == std::to_string(alignment))
            return alignment;
    }
    return 0;
}

// Paths in the definitions: full, with '/' between folders on every
// system, as CMake gives them, and "." and ".." taken out.
std::string full_path(const std::string& path)
{
    // Backslashes are turned before the path is taken apart only on Windows, where they separate
    // folders; elsewhere a backslash is an ordinary character to std::filesystem.
    std::string given = path;
#ifdef _WIN32
    std::replace(given.begin(), given.end(), '\\', '/');
#endif
    // Works on the text of the path alone, apart from the current folder that a relative path
    // starts from: the file need not exist, which matters for outputs, and symbolic links are not
    // followed. In /work, "a/../b.bin" gives "/work/b.bin".
    std::string full = filesystem_name(std::filesystem::absolute(filesystem_path(given)).lexically_normal());
    std::replace(full.begin(), full.end(), '\\', '/');
    // Normalizing "dir/" or "dir/." leaves a '/' at the end, which would make folder_part return
    // the folder itself and not its parent. The root "/" is kept, as nothing would be left of it.
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

// `path` relative to the folder `base`, both full paths, with '/'.
std::string relative_path(const std::string& path, const std::string& base)
{
    // Also by text alone. "/p/include/logo.h" from "/p/src" gives "../include/logo.h", and a path
    // from itself gives ".". The result is empty where no relative path exists, as between two
    // drives on Windows; write_table tests for that.
    std::string relative = filesystem_name(filesystem_path(path).lexically_relative(filesystem_path(base)));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

bool ends_with(const std::string& text, const std::string& end)
{
    // The sizes are compared first: for a text shorter than `end` the subtraction would wrap
    // around, and compare would throw std::out_of_range for a start beyond the text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string folder_part(const std::string& full)
{
    // Expects a path from full_path, which has a '/' in it. "/out/logo.c" gives "/out"; for
    // "/logo.c" the separator is at 0, and the cut would leave an empty name, so the root is
    // returned as "/".
    const std::size_t separator = full.find_last_of('/');
    return separator == 0 ? "/" : full.substr(0, separator);
}

// What the command line asks for, each subcommand's options included.
struct request {
    // "array" or "table" once parse_arguments has succeeded. main handles index before a request
    // is made.
    std::string subcommand;
    std::string name;
    // Empty where not given: header_for then puts NAME.h beside OUTPUT.
    std::string header;
    // Held in lower case, whatever the case it was typed in, since the later comparisons are
    // exact.
    std::string route = "auto";
    std::string compiler;
    // Kept apart from the command because it decides more than which compiler to use: route_for
    // tests an asked route against a compiler only where --compiler was given, and does not turn
    // to $CC for that.
    bool compiler_given = false;
    // Checked by parse_arguments, so that the writers of objects can use what coff_machine_named
    // returns without a test of their own. The default must be a name it knows as well.
    std::string machine = "x64";
    bool nul_terminated = false;
    bool for_gnu_ld = false;
    std::string element_type = "unsigned char";
    std::uint32_t alignment = 1;
    std::string section;
    bool section_given = false;
    std::string linkage = "plain";
    // Empty until the end of parse_arguments, which then puts the array's or table's name in.
    std::string target;
    std::string depfile;
    std::string directory;
    // Tells a --directory with an empty value from none at all: the empty one is still looked at,
    // and refused if it is no folder.
    bool directory_given = false;
    std::vector<std::string> patterns;
    std::string whence = ".";
    std::string prefix;
    // At least 1 after parsing. part_of divides by it, and write_table makes its vectors of this
    // length.
    std::size_t parts = 1;
    std::vector<std::string> files;  // the operands: the inputs, then OUTPUT
};

// An option in this set takes the argument after it, whatever that looks like. A new option with a
// value belongs here and in the chain of tests in parse_arguments; missing here, it is refused as
// unknown.
const std::set<std::string> options_with_values = {
    "--name",    "--header",  "--route",  "--compiler",  "--machine", "--element-type", "--alignment", "--section",
    "--depfile", "--linkage", "--target", "--directory", "--pattern", "--whence",       "--prefix",    "--parts"};
// An option in neither this set nor the next is accepted by both subcommands.
const std::set<std::string> table_only = {"--directory", "--pattern", "--whence", "--prefix", "--parts"};
const std::set<std::string> array_only = {"--element-type", "--section"};

std::string lower_case(std::string text)
{
    // Only A to Z change, by the distance of 32 between the cases in ASCII ('A' is 65, 'a' is 97),
    // so the locale plays no part and the bytes of UTF-8 names stay as they are.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return text;
}

// Reads the arguments into `wanted`; an empty result, or the refusal.
std::string parse_arguments(const std::vector<std::string>& arguments, request& wanted)
{
    // arguments[0] is the program's name, so the subcommand is at 1 and the options start at 2.
    if (arguments.size() < 2 || (arguments[1] != "array" && arguments[1] != "table"))
        return "the first argument is array or table";
    wanted.subcommand = arguments[1];
    // The options seen so far, to refuse a second one. Without it the later value would silently
    // replace the earlier.
    std::set<std::string> given;
    bool operands_only = false;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Only two dashes make an option: "-", "-x" and "logo.bin" are operands. "--" itself
        // passes on to the next test, except after an earlier "--", where it is an operand like
        // the rest. This is how a file whose name starts with two dashes can be given.
        if (operands_only || option.size() < 2 || option.compare(0, 2, "--") != 0) {
            wanted.files.push_back(option);
            continue;
        }
        if (option == "--") {
            operands_only = true;
            continue;
        }
        const bool takes_value = options_with_values.count(option) != 0;
        // The two flags are named here because they are in no set. Once past this test an option
        // is known, so the chain below needs no last branch for the rest.
        if (!takes_value && option != "--nul-terminated" && option != "--for-gnu-ld")
            return "unknown option \"" + option + "\"";
        if ((wanted.subcommand == "array" ? table_only : array_only).count(option) != 0)
            return option + " is an option of " + (wanted.subcommand == "array" ? "table" : "array") + " only";
        // --pattern may be repeated, each one adding to the list, so it is let through before the
        // insertion is tried.
        if (option != "--pattern" && !given.insert(option).second)
            return option + " is given twice";
        if (takes_value && i + 1 == arguments.size())
            return option + " needs a value";
        // The index moves on to the value here, so the loop does not see it again as an operand or
        // an option. A value may therefore start with dashes: "--prefix --x" gives the prefix
        // "--x". A flag leaves the index where it is.
        const std::string value = takes_value ? arguments[++i] : "";
        if (option == "--name") {
            wanted.name = value;
        } else if (option == "--header") {
            wanted.header = value;
        } else if (option == "--route") {
            // "EMBED" is accepted as "embed". The refusal shows the value as it was typed.
            wanted.route = lower_case(value);
            if (wanted.route != "auto" && wanted.route != "object" && wanted.route != "incbin" &&
                wanted.route != "embed" && wanted.route != "list")
                return "--route is auto, object, incbin, embed or list, not \"" + value + "\"";
        } else if (option == "--compiler") {
            wanted.compiler = value;
            wanted.compiler_given = true;
            // At least one word is required, as route_for names compiler[0] in its refusals.
            if (compiler_words(value).empty())
                return "--compiler needs a command";
        } else if (option == "--machine") {
            wanted.machine = value;
            if (!coff_machine_named(value))
                return "--machine is x64, x86 or arm64, not \"" + value + "\"";
        } else if (option == "--nul-terminated") {
            wanted.nul_terminated = true;
        } else if (option == "--for-gnu-ld") {
            wanted.for_gnu_ld = true;
        } else if (option == "--element-type") {
            // "unsigned char" may come as one argument or two.
            std::string type = value;
            // The two-argument form comes from a shell or build rule that splits at the space. The
            // second word is taken only if it is exactly "char"; otherwise "unsigned" stays alone
            // and is refused below.
            if (type == "unsigned" && i + 1 < arguments.size() && arguments[i + 1] == "char")
                type += " " + arguments[++i];
            if (type != "unsigned char" && type != "char")
                return "--element-type is \"unsigned char\" or char, not \"" + type + "\"";
            wanted.element_type = type;
        } else if (option == "--alignment") {
            // alignment_named returns 0 for whatever it does not accept, and 0 is no alignment, so
            // it can stand for the refusal.
            wanted.alignment = alignment_named(value);
            if (wanted.alignment == 0)
                return "--alignment \"" + value + "\" is not a power of two (1 to 268435456)";
        } else if (option == "--section") {
            wanted.section = value;
            wanted.section_given = true;
            const bool plain =
                !value.empty() && value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop"
                                                          "qrstuvwxyz0123456789_.$,") == std::string::npos;
            if (!plain)
                return "--section \"" + value + "\" is not a section name (letters, digits and _ . $ , only)";
        } else if (option == "--linkage") {
            wanted.linkage = value;
            if (value != "plain" && value != "shared" && value != "object")
                return "--linkage is plain, shared or object, not \"" + value + "\"";
        } else if (option == "--target") {
            wanted.target = value;
            if (value.empty())
                return "--target needs a name";
        } else if (option == "--depfile") {
            wanted.depfile = value;
        } else if (option == "--directory") {
            wanted.directory = value;
            wanted.directory_given = true;
        } else if (option == "--pattern") {
            wanted.patterns.push_back(value);
        } else if (option == "--whence") {
            wanted.whence = value;
        } else if (option == "--prefix") {
            wanted.prefix = value;
        } else if (option == "--parts") {
            // Digits only and five at most, so stoul neither throws nor overflows: "007" is 7 and
            // "99999" the largest. Longer or other text becomes 0, and is refused together with a
            // plain "0".
            const bool digits =
                !value.empty() && value.size() < 6 && value.find_first_not_of("0123456789") == std::string::npos;
            wanted.parts = digits ? std::stoul(value) : 0;
            if (wanted.parts == 0)
                return "--parts \"" + value + "\" is not a number of parts (1 to 99999)";
        }
    }
    // The checks from here on concern several options at once or missing ones, so they wait until
    // every argument is read; options can then come in any order.
    if (wanted.name.empty())
        return "--name is needed";
    if (!is_c_identifier(wanted.name))
        return "--name \"" + wanted.name + "\" is not a C identifier";
    // A keyword such as "register" has the form of an identifier and passes the test above, so it
    // needs this one of its own.
    if (wanted.subcommand == "array" && is_reserved_name(wanted.name))
        return "--name \"" + wanted.name +
               "\" is a keyword of C or C++, or a name that <stddef.h> declares, "
               "which the header cannot declare an array by: give another name";
    // Without a --directory a pattern would have nothing to work on, and the table would lack the
    // files it was meant to take.
    if (!wanted.patterns.empty() && !wanted.directory_given)
        return "--pattern narrows a --directory, and no --directory is given";
    // The operands are counted only here because options may stand between them: "array in.bin
    // --name logo out.c" has two.
    if (wanted.subcommand == "array" && wanted.files.size() != 2)
        return "array takes an INPUT and an OUTPUT";
    // OUTPUT alone is enough: a table without files is allowed, and table_source_text gives it one
    // entry that the count leaves out.
    if (wanted.subcommand == "table" && wanted.files.empty())
        return "table takes an OUTPUT";
    // Caught here where object is asked for by name. By auto the route is not known yet, and
    // route_for makes the same check once it is.
    if (wanted.route == "object" && wanted.alignment > largest_coff_alignment)
        return "--alignment " + std::to_string(wanted.alignment) +
               " is more than a COFF object's section can ask for: --route object aligns to 8192 at most";
    // The name ends up between quotation marks in an #include, which has no escapes: a quotation
    // mark or a line end would cut it short.
    if (wanted.header.find_first_of("\"<>\n\r") != std::string::npos)
        return "--header \"" + wanted.header + "\" has a character that #include cannot name";
    // Inputs and OUTPUT alike. Files that --directory finds are not among these, so write_table
    // checks its paths again.
    for (const std::string& file : wanted.files) {
        if (file.find_first_of("\r\n") != std::string::npos)
            return "\"" + file + "\" has a line end, which no build rule can name: rename the file or its folder";
    }
    // Done last, so that --target may stand before or after --name. The target only names the
    // linkage macros.
    if (wanted.target.empty())
        wanted.target = wanted.name;
    return "";
}

array_linkage linkage_of(const request& wanted)
{
    // parse_arguments lets three words through, so the last case is "plain". "object" here is an
    // object library's linkage and has nothing to do with the object route.
    array_linkage linkage;
    linkage.target = wanted.target;
    linkage.kind = wanted.linkage == "shared"   ? linkage_kind::shared
                   : wanted.linkage == "object" ? linkage_kind::object_library
                                                : linkage_kind::plain;
    return linkage;
}

declared_route route_named(const std::string& route)
{
    // For a route asked for by name. "auto" must be settled before, as route_for does: here it
    // would fall through to list.
    return route == "object"   ? declared_route::object
           : route == "incbin" ? declared_route::incbin
           : route == "embed"  ? declared_route::embed
                               : declared_route::list;
}

std::vector<std::string> compiler_of(const request& wanted)
{
    // The order is --compiler, then $CC, then cc. getenv returns null for an unset variable, from
    // which no std::string may be made, so an empty text stands in for it. A CC without a word in
    // it counts as unset.
    if (wanted.compiler_given)
        return compiler_words(wanted.compiler);
    const char* from_environment = std::getenv("CC");
    std::vector<std::string> words = compiler_words(from_environment != nullptr ? from_environment : "");
    return words.empty() ? std::vector<std::string>{"cc"} : words;
}

// The route to take for inputs of which `quoted` has a quotation mark (or
// none, where empty): the asked one, checked against the compiler where it
// is given, or AUTO's choice. Empty, with `refusal` set, where it cannot.
std::optional<declared_route> route_for(const request& wanted, const std::string& quoted, const std::string& output,
                                        std::string& refusal)
{
    // The probes go in the temporary folder: nothing is written beside the
    // outputs before the run is known to be no refusal.
    std::error_code no_folder;
    // The overload with an error code does not throw. Where the system names no temporary folder,
    // the probes go beside OUTPUT instead.
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(no_folder);
    // The process number keeps runs that a parallel build starts at the same time from using each
    // other's probe files.
    const std::string probe_stem = (no_folder ? folder_part(output) : full_path(filesystem_name(temporary))) +
                                   "/hexinit-embed-probe-" + std::to_string(process_number());
    if (wanted.route == "auto") {
        const std::vector<std::string> compiler = compiler_of(wanted);
        // Auto asks the compiler even where --compiler is not given. The choice is then corrected
        // for what the compiler cannot know: the inputs' names and the alignment asked for.
        route_choice choice = choose_route(compiler, probe_stem);
        // #embed cannot name a file whose path has a quotation mark.
        if (choice.route == declared_route::embed && !quoted.empty())
            choice.route = declared_route::list;
        // The alignment is tested only now because auto may turn out to be any route: 16384 is
        // fine for a C source and too much for an object. This is a refusal and not a change of
        // route.
        if (choice.route == declared_route::object && wanted.alignment > largest_coff_alignment) {
            refusal = "--alignment " + std::to_string(wanted.alignment) +
                      " is more than a COFF object's section can ask for: --route object aligns to 8192 at most";
            return std::nullopt;
        }
        return choice.route;
    }
    // From here on the route was asked for by name. It is either confirmed or refused, never
    // exchanged for another as auto's can be.
    const declared_route route = route_named(wanted.route);
    if (route == declared_route::embed && !quoted.empty()) {
        refusal = "--route embed, but the input " + quoted +
                  " has a quotation mark, which #embed cannot name: use --route auto, which takes another route";
        return std::nullopt;
    }
    // Without --compiler an asked route is taken at its word and nothing is run; a build that
    // compiles the source later may use a compiler this program was not told of. The list and
    // object routes have no test here in either case.
    if (wanted.compiler_given) {
        const std::vector<std::string> compiler = compiler_words(wanted.compiler);
        // Tested before the probe, so that this compiler gets a message saying which ones the
        // route needs, and no probe has to be built.
        if (route == declared_route::incbin && is_msvc(compiler)) {
            refusal = "--route incbin needs GCC or Clang, not " + compiler[0];
            return std::nullopt;
        }
        if (route == declared_route::incbin && !compiler_incbins(compiler, probe_stem)) {
            refusal = "--route incbin, but " + compiler[0] +
                      " does not build the .incbin source: use --route auto, which takes the fastest route the "
                      "compilers have";
            return std::nullopt;
        }
        if (route == declared_route::embed && !compiler_embeds(compiler, probe_stem)) {
            refusal = "--route embed, but " + compiler[0] +
                      " does not take #embed: use --route auto, which takes the fastest route the compilers have";
            return std::nullopt;
        }
    }
    return route;
}

// The header's path, and its name as a source beside `output` includes it.
struct header_place {
    // The full path, where the header is written.
    std::string path;
    // Relative to OUTPUT's folder, so that the quoted #include is found from the source whatever
    // folder the compiler runs in: "logo.h", or "../include/logo.h" for a header elsewhere.
    std::string included;
};

header_place header_for(const request& wanted, const std::string& output)
{
    // A --header is relative to the current folder, like the other paths of the command line, and
    // not to OUTPUT's folder.
    const std::string path =
        wanted.header.empty() ? folder_part(output) + "/" + wanted.name + ".h" : full_path(wanted.header);
    return {path, relative_path(path, folder_part(output))};
}

embed_failure write_depfile(const request& wanted, const std::string& output_given,
                            const std::vector<std::string>& prerequisites)
{
    // An empty embed_failure is success, so callers need not ask whether a dependency file is
    // wanted.
    if (wanted.depfile.empty())
        return {};
    // OUTPUT goes in as it was given and not as a full path: a build tool looks the target up by
    // the name its own rule has.
    return write_text_if_changed(wanted.depfile, make_depfile_text(output_given, prerequisites));
}

// Writes, for `array` by `route`, the source `output` or the object, with
// what LIST's source includes beside it.
embed_failure write_definition(const declared_array& array, declared_route route, const request& wanted,
                               const std::string& output)
{
    // The object holds the bytes themselves, so this branch ends the work: no C source and no
    // files beside it are written.
    if (route == declared_route::object) {
        coff_array object;
        // parse_arguments has refused the names that coff_machine_named does not know, so the
        // optional has a value here.
        object.machine = *coff_machine_named(wanted.machine);
        object.name = array.name;
        object.section = array.section;
        object.alignment = array.alignment;
        object.nul_terminated = array.nul_terminated;
        object.exported = array.linkage.kind == linkage_kind::shared;
        object.for_gnu_ld = wanted.for_gnu_ld;
        return write_coff_file(object, array.input, output);
    }
    // Only this route needs files beside the source. Both are written before the source, so a
    // failure on the way leaves the old source in place, and a build sees OUTPUT as still to be
    // made.
    if (route == declared_route::list) {
        const std::string folder = folder_part(output);
        std::uint64_t size = 0;
        // write_list sets `size` to the size of the input it read; the next step puts it into the
        // header. The two must stay in this order, or the header would say 0.
        if (embed_failure failure = write_list(array.input, folder + "/" + array.name + ".inc", size))
            return failure;
        if (embed_failure failure =
                write_text_if_changed(folder + "/" + array.name + ".size.h", listed_size_text(size)))
            return failure;
    }
    // Written at every run, which the build asks for where an input is
    // newer: the object is then compiled again, with the new bytes.
    return write_whole_text(output, declared_definition_text(array, route));
}

// Makes the folders that `output` and the header go in, where they are not
// there yet, as a build's rule expects of its outputs.
void make_output_folders(const std::string& output, const header_place& header)
{
    // A folder that exists already is no error. One that cannot be made is passed over here, since
    // writing the file in it then fails and gives a message naming that file.
    for (const std::string& file : {output, header.path}) {
        std::error_code ignored;
        std::filesystem::create_directories(filesystem_path(folder_part(file)), ignored);
    }
}

int write_array(const request& wanted)
{
    // Full path for the definition, which the compiler may read from another folder. The checks
    // and messages use the name as given, which the user recognizes.
    const std::string input = full_path(wanted.files[0]);
    const std::string output = full_path(wanted.files[1]);
    file_state state;
    // Comes before route_for, so that a missing input is reported without a compiler having been
    // run. Only whether the file can be used matters here; its size is not needed.
    if (embed_failure failure = regular_file_state(wanted.files[0], state))
        return refuse("the input " + failure.file + " cannot be embedded: " + failure.reason);
    std::string refusal;
    // The full path is searched, since that is what #embed would have to name: a quotation mark in
    // the name of a parent folder counts as well.
    const std::optional<declared_route> route =
        route_for(wanted, input.find('"') != std::string::npos ? input : "", output, refusal);
    if (!route)
        return refuse(refusal);
    // A source where an object is written, or an object where a source is,
    // would be compiled, or linked, as what it is not.
    const bool names_object = ends_with(output, ".obj") || ends_with(output, ".o");
    // True in both mismatches: the object route with "logo.c", and a source route with "logo.obj"
    // or "logo.o". The test needs the final route, so it cannot be made while the arguments are
    // parsed.
    if ((*route == declared_route::object) != names_object)
        return refuse(std::string("the route is ") + (*route == declared_route::object ? "object" : wanted.route) +
                      ", which writes " +
                      (*route == declared_route::object ? "a COFF object: name OUTPUT .obj"
                                                        : "a C source: name OUTPUT other than .obj or .o") +
                      ", not " + wanted.files[1]);
    // The refusals are behind here, and the first change to the output folders follows.
    const header_place header = header_for(wanted, output);
    make_output_folders(output, header);
    declared_array array;
    array.name = wanted.name;
    array.input = input;
    array.header = header.included;
    array.nul_terminated = wanted.nul_terminated;
    array.element_type = wanted.element_type;
    array.alignment = wanted.alignment;
    array.section = wanted.section;
    array.linkage = linkage_of(wanted);
    // The header only where its text changes: the sources that include it
    // are not compiled again for new bytes.
    if (embed_failure failure = write_text_if_changed(header.path, declared_header_text(array)))
        return failure_status(failure);
    if (embed_failure failure = write_definition(array, *route, wanted, output))
        return failure_status(failure);
    // Reached only after the header and the definition are written. The input is its one
    // prerequisite, under the name it was given by.
    if (embed_failure failure = write_depfile(wanted, wanted.files[1], {wanted.files[0]}))
        return failure_status(failure);
    return 0;
}

// A file of the table, as found: the name it was given or found by, its
// full path, and its path in the table.
struct found_file {
    // Used in messages and as the prerequisite in the dependency file, where the build's own
    // spelling of the name has to stand.
    std::string given;
    // Its path stays empty when the file is found; write_table fills it in once --whence and the
    // prefix are applied.
    table_file file;
};

// The names of the macros that `text` defines.
std::vector<std::string> defined_macros(const std::string& text)
{
    // Only the spelling "#define " with one space after it is seen, so the templates must keep to
    // that, or a macro of one file would stay defined for the next.
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = text.find("#define ", at)) != std::string::npos) {
        // Steps over the eight characters of "#define ". In "#define HEXINIT_LISTED_SIZE 0u" the
        // name then ends at the space; for a macro with parameters it ends at the parenthesis.
        at += 8;
        const std::size_t end = text.find_first_of(" (\n", at);
        names.push_back(text.substr(at, end - at));
    }
    return names;
}

// The source of a part: each file's definition, as hexinit_add_file_table
// writes it in a source of its own, one after another, with the macros of
// one undefined before the next; and each file's size and time of change,
// so that its text, and so its object, changes with any of its files.
std::string part_text(const std::vector<std::string>& definitions, const std::vector<std::string>& stamps)
{
    std::string text = "/* Written by hexinit-embed: the files of a part of a table. */\n";
    for (const std::string& stamp : stamps)
        text += "/* " + stamp + " */\n";
    // The macros of the definition before, empty for the first one. Each definition defines the
    // same names again, often with other values, which a compiler would report as redefinitions
    // without the #undef lines between them.
    std::vector<std::string> defined;
    for (const std::string& definition : definitions) {
        for (const std::string& name : defined)
            text += "#undef " + name + "\n";
        text += definition;
        // LIST's definition includes the size's header, whose macro goes too.
        defined = defined_macros(definition + listed_size_text(0));
    }
    // ISO C wants at least one declaration in a source, and a part may get no file, since part_of
    // spreads them by digest. The typedef satisfies this without defining a symbol, so several
    // empty parts can be linked together.
    if (definitions.empty())
        text += "/* No file of the table is in this part. */\ntypedef int hexinit_empty_part;\n";
    return text;
}

// OUTPUT's name with ".part<index>" before its extension.
std::string part_name(const std::string& output, std::size_t index)
{
    // The dot counts only if it stands after the last '/': "/out/t.c" gives "/out/t.part0.c",
    // while "/out.d/t" has no extension and gives "/out.d/t.part0".
    const std::size_t dot = output.find_last_of('.');
    const std::size_t separator = output.find_last_of('/');
    const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    const std::string stem = has_extension ? output.substr(0, dot) : output;
    return stem + ".part" + std::to_string(index) + (has_extension ? output.substr(dot) : "");
}

std::size_t part_of(const std::string& path, std::size_t parts)
{
    // The part depends on the path and the number of parts alone, so adding or removing a file
    // moves no other file, which a division by position would. The first eight hex digits are a
    // 32-bit number: "0000000a" is 10, and with 4 parts the file goes to part 2. `parts` must not
    // be 0.
    return static_cast<std::size_t>(std::stoull(sha1_hex(path).substr(0, 8), nullptr, 16) % parts);
}

// OBJECT's table: each file's COFF object, <OUTPUT's stem>.<array>.obj,
// written where its file changed or it is missing, and the list of the
// objects, <OUTPUT's stem>.objects, one a line in quotation marks, which the
// linkers take as a response file (@file); the list is rewritten only where
// a file was added or removed.
embed_failure write_table_objects(const request& wanted, const std::string& output,
                                  const std::vector<std::vector<declared_array>>& listed,
                                  const std::vector<std::vector<std::string>>& stamps)
{
    // Takes the stem by way of part_name, so that its rule for extensions holds here too:
    // "/out/t.c" becomes "/out/t.part0.c", cut back to "/out/t".
    const std::string first_part = part_name(output, 0);
    const std::string stem = first_part.substr(0, first_part.rfind(".part0"));
    const std::string stamps_path = stem + ".objects.stamps";
    // What the last run recorded. Where there is no such file the text is empty, no stamp is found
    // in it, and every object is written.
    const std::string written_stamps = read_text_or_nothing(stamps_path);
    std::string objects;
    std::string new_stamps;
    // `listed` and `stamps` are filled together by write_table, so the same part and index mean
    // the same file in both.
    for (std::size_t part = 0; part < listed.size(); ++part) {
        for (std::size_t i = 0; i < listed[part].size(); ++i) {
            const declared_array& array = listed[part][i];
            const std::string object_path = stem + "." + array.name + ".obj";
            // The line end belongs to the comparison: without it a stamp ending in "changed at 12"
            // would be found within one ending in "changed at 123".
            const std::string stamp = stamps[part][i] + "\n";
            objects += "\"" + object_path + "\"\n";
            // Added for objects that stay as well as for those written now, so the new record
            // describes the whole table and not just this run's work.
            new_stamps += stamp;
            // An object whose file is as it was when the object was written stays.
            file_state existing;
            // Both conditions are needed: a stamp alone would miss an object that was deleted
            // since. regular_file_state returns a failure, which counts as true, where there is no
            // such file.
            if (written_stamps.find(stamp) != std::string::npos && !regular_file_state(object_path, existing))
                continue;
            // The section is left at its default, as --section is refused for a table.
            coff_array object;
            object.machine = *coff_machine_named(wanted.machine);
            object.name = array.name;
            object.alignment = array.alignment;
            object.nul_terminated = array.nul_terminated;
            object.exported = array.linkage.kind == linkage_kind::shared;
            object.for_gnu_ld = wanted.for_gnu_ld;
            if (embed_failure failure = write_coff_file(object, array.input, object_path))
                return failure;
        }
    }
    if (embed_failure failure = write_text_if_changed(stem + ".objects", objects))
        return failure;
    // Written last. If an object fails on the way, the old record stays, and the next run still
    // finds the changed files' stamps missing from it and writes their objects again.
    return write_text_if_changed(stamps_path, new_stamps);
}

int write_table(const request& wanted)
{
    // parse_arguments has made sure of at least one operand, and the last is OUTPUT.
    const std::string output_given = wanted.files.back();
    const std::string output = full_path(output_given);
    const std::string whence = full_path(wanted.whence);
    // "assets" and "assets/" mean the same folder. An empty prefix stays empty, or the paths would
    // start with a '/'.
    std::string prefix = wanted.prefix;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';

    std::vector<found_file> found;
    std::vector<std::string> prerequisites;
    // Stops one before the end, as the last operand is OUTPUT and not a file of the table.
    for (std::size_t i = 0; i + 1 < wanted.files.size(); ++i) {
        file_state state;
        if (embed_failure failure = regular_file_state(wanted.files[i], state))
            return refuse("the file " + failure.file + " cannot be embedded: " + failure.reason);
        found.push_back({wanted.files[i], {full_path(wanted.files[i]), ""}});
    }
    std::vector<std::string> folders;
    if (wanted.directory_given) {
        std::error_code error;
        // With an error code, a folder that is missing or cannot be looked at gives false and no
        // exception, and so ends in this refusal.
        if (!std::filesystem::is_directory(filesystem_path(wanted.directory), error))
            return refuse("the --directory " + wanted.directory + " is not a folder: give one that holds the files");
        const folder_listing listing = list_folder(wanted.directory, wanted.patterns);
        if (!listing.error.empty())
            return refuse(listing.error);
        for (const std::string& file : listing.files)
            found.push_back({file, {full_path(file), ""}});
        // The folders become prerequisites further down: adding or removing a file changes its
        // folder's time, which makes the build run this again though no file it knew has changed.
        folders = listing.folders;
    }
    std::set<std::string> taken;
    std::string quoted;
    for (found_file& each : found) {
        const std::string relative = relative_path(each.file.input, whence);
        // Three signs of a file outside --whence: no relative path at all, the parent itself, or a
        // path that climbs. The '/' is part of the third test, so that a folder with a name like
        // "..data" is still accepted.
        if (relative.empty() || relative == ".." || relative.compare(0, 3, "../") == 0)
            return refuse("the file " + each.file.input + " is not below --whence " + whence +
                          ": give a --whence that holds every file of the table");
        each.file.path = prefix + relative;
        // parse_arguments has looked at the operands only; a name found by --directory, or a
        // --prefix, can bring in a line end here.
        if (each.file.path.find_first_of("\r\n") != std::string::npos)
            return refuse("the path of " + each.given +
                          " has a line end, which the table cannot hold: rename the file or its folder");
        // insert tells whether the path was new. The usual cause is a file both named as an
        // operand and found by --directory.
        if (!taken.insert(each.file.path).second)
            return refuse("the path \"" + each.file.path + "\" is given twice, by " + each.given +
                          " and by an earlier file: each path of the table must be of one file");
        // One such file is enough, and the first serves for the message: the route is chosen once
        // for the whole table.
        if (quoted.empty() && each.file.input.find('"') != std::string::npos)
            quoted = each.file.input;
        prerequisites.push_back(each.given);
    }
    // Sorted by the bytes of the path, as table_source_text and the sizes' header expect. It also
    // makes the outputs independent of the order in which the files were named or listed, so that
    // they do not change without need.
    std::sort(found.begin(), found.end(),
              [](const found_file& a, const found_file& b) { return a.file.path < b.file.path; });

    std::string refusal;
    // The last step that can refuse; the stamp and the outputs are written only after it.
    const std::optional<declared_route> route = route_for(wanted, quoted, output, refusal);
    if (!route)
        return refuse(refusal);
    const header_place header = header_for(wanted, output);
    make_output_folders(output, header);
    // Written at each run, before the outputs, and named in the dependency
    // file: where one output is left as it was, Ninja 1.11's restat records
    // for the table the newest time of the inputs it knew before the run,
    // and a file just added may be newer than its folder's time (written a
    // moment after it was made), so the table would be made again next time.
    // The stamp, an input known from the last run, is newer than the file.
    const std::string stamp = wanted.depfile.empty() ? "" : wanted.depfile + ".stamp";
    if (!stamp.empty())
        if (embed_failure failure =
                write_whole_text(stamp, "the time of the last run that made " + output_given + "\n"))
            return failure_status(failure);
    const array_linkage linkage = linkage_of(wanted);
    const std::string folder = folder_part(output);
    std::vector<table_file> sorted;
    std::vector<std::uint64_t> sizes;
    // One entry for each part, made in advance, so that a part without files still gets its
    // source: the build expects all the parts it asked for.
    std::vector<std::vector<std::string>> definitions(wanted.parts);
    std::vector<std::vector<std::string>> stamps(wanted.parts);
    std::vector<std::vector<declared_array>> listed(wanted.parts);
    for (const found_file& each : found) {
        file_state state;
        // For a file found by --directory this is the first check. For the operands it is the
        // second, and gives the size and time as they are now, after the probes.
        if (embed_failure failure = regular_file_state(each.given, state))
            return failure_status(failure);
        // `sorted` and `sizes` grow together: the position of a file in one is the number of its
        // HEXINIT_SIZE_ macro made from the other.
        sorted.push_back(each.file);
        sizes.push_back(state.size);
        declared_array array;
        array.name = table_file_symbol(wanted.name, each.file.path);
        array.input = each.file.input;
        array.header = header.included;
        array.nul_terminated = wanted.nul_terminated;
        array.alignment = wanted.alignment;
        array.linkage = linkage;
        const std::size_t part = part_of(each.file.path, wanted.parts);
        // The object route has no C definition, and declared_definition_text would answer with
        // LIST's text for it.
        if (*route != declared_route::object)
            definitions[part].push_back(declared_definition_text(array, *route));
        // This line serves twice: as a comment in the part's source, where a changed size or time
        // alters the text, and as an entry in the record of the objects.
        stamps[part].push_back(array.name + ": " + std::to_string(state.size) + " bytes, changed at " +
                               std::to_string(state.modified));
        listed[part].push_back(array);
    }
    if (embed_failure failure =
            write_text_if_changed(header.path, table_header_text(wanted.name, wanted.nul_terminated, linkage)))
        return failure_status(failure);
    if (*route == declared_route::object) {
        if (embed_failure failure = write_table_objects(wanted, output, listed, stamps))
            return failure_status(failure);
    }
    // The route stands in the condition, so with objects no part sources are written at all.
    for (std::size_t part = 0; part < wanted.parts && *route != declared_route::object; ++part) {
        const std::string path = part_name(output, part);
        const std::string text = part_text(definitions[part], stamps[part]);
        // Rewritten, with its files' lists, only where one of its files
        // changed, was added or was removed: the others are not compiled again.
        if (read_text_or_nothing(path) == text)
            continue;
        for (const declared_array& array : listed[part]) {
            if (*route != declared_route::list)
                break;
            std::uint64_t size = 0;
            if (embed_failure failure = write_list(array.input, folder + "/" + array.name + ".inc", size))
                return failure_status(failure);
            if (embed_failure failure =
                    write_text_if_changed(folder + "/" + array.name + ".size.h", listed_size_text(size)))
                return failure_status(failure);
        }
        // After the lists it includes. Should one of them fail, the old text stays, the comparison
        // above finds a difference at the next run, and the lists are tried again.
        if (embed_failure failure = write_whole_text(path, text))
            return failure_status(failure);
    }
    // Apart from the table's source, with sizes in the order of `sorted`: sizes of 5 and 12 give
    // HEXINIT_SIZE_0 as 5u and HEXINIT_SIZE_1 as 12u.
    if (embed_failure failure = write_text_if_changed(folder + "/" + wanted.name + ".sizes.h", table_sizes_text(sizes)))
        return failure_status(failure);
    std::vector<std::string> paths;
    for (const table_file& file : sorted)
        paths.push_back(file.path);
    // Made from the paths alone, so new bytes in the same files leave this header, and its time,
    // as they were.
    if (embed_failure failure = write_text_if_changed(folder + "/" + wanted.name + ".index.h", table_index_text(paths)))
        return failure_status(failure);
    // Written whether or not its text changed, and after the other sources and headers: a run that
    // failed before this point leaves OUTPUT with its old time, and the build runs the command
    // again.
    if (embed_failure failure =
            write_whole_text(output, table_source_text(wanted.name, header.included, sorted, linkage)))
        return failure_status(failure);
    // Added after the loop over the files, and to the dependency file only: folders and stamp are
    // no entries of the table.
    prerequisites.insert(prerequisites.end(), folders.begin(), folders.end());
    if (!stamp.empty())
        prerequisites.push_back(stamp);
    if (embed_failure failure = write_depfile(wanted, output_given, prerequisites))
        return failure_status(failure);
    return 0;
}

// `index LISTING OUTPUT`: the index of find for the paths of LISTING, one a
// line in the table's order, as the CMake function writes them. OUTPUT is
// written at every run, as a build runs the command where LISTING is newer.
int write_index(const std::vector<std::string>& arguments)
{
    // Four counts the program's name and "index" itself. Options are not read for this subcommand,
    // so an extra argument is refused.
    if (arguments.size() != 4)
        return refuse(std::string("index takes a listing of paths and the header to write\n") + usage_text);
    file_state state;
    // Has to come before the reading, since read_text_or_nothing gives an empty text for a file it
    // cannot read, which would pass for a listing of no paths.
    if (embed_failure failure = regular_file_state(arguments[2], state))
        return failure_status(failure);
    const std::string listing = read_text_or_nothing(arguments[2]);
    std::vector<std::string> paths;
    // A line end closes a path and does not start another, so "a\nb\n" and "a\nb" both give two
    // paths. In the second, find returns npos and min brings it back to the end of the text. An
    // empty line within the listing counts as an empty path, which keeps the positions of those
    // after it.
    for (std::size_t at = 0; at < listing.size();) {
        const std::size_t end = std::min(listing.find('\n', at), listing.size());
        paths.push_back(listing.substr(at, end - at));
        at = end + 1;
    }
    if (embed_failure failure = write_whole_text(arguments[3], table_index_text(paths)))
        return failure_status(failure);
    return 0;
}

}  // namespace

#ifdef _WIN32
// The wide entry point receives the arguments as UTF-16, so that file names outside the system's
// code page arrive whole.
int wmain(int argc, wchar_t* argv[])
#else
int main(int argc, char* argv[])
#endif
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    // Looked for before anything is parsed, so help and version work beside arguments that would
    // be refused. They win wherever they stand, even as another option's value. Status 2 tells
    // that the text could not be written.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-h" || arguments[i] == "--help")
            return write_text(stdout, usage_text) ? 0 : 2;
        if (arguments[i] == "--version")
            return write_text(stdout, "hexinit-embed " HEXINIT_VERSION "\n") ? 0 : 2;
    }
    // Must come before parse_arguments, which accepts array and table only.
    if (arguments.size() > 1 && arguments[1] == "index")
        return write_index(arguments);
    request wanted;
    const std::string mistake = parse_arguments(arguments, wanted);
    if (!mistake.empty())
        return refuse(mistake + "\n" + usage_text);
    // The subcommand is one of two by now, so whatever is not an array is a table.
    return wanted.subcommand == "array" ? write_array(wanted) : write_table(wanted);
}
