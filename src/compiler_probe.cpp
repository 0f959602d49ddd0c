/*
 * Finds which embedding route a compiler can build by trying it on small sources. compiler_words
 * splits the command, and choose_route knows cl by its name and compiles the incbin and then the
 * embed source for others. Each trial goes through compiles, which writes its files, runs the
 * compiler and removes them. Trials with one stem share those files, so they must not overlap. The
 * word list must not be empty, as compiler[0] is read unchecked.
 */
#include "compiler_probe.h"

#include "embed_outputs.h"
#include "run_program.h"
#include "system_files.h"

#include <algorithm>

namespace {

std::string base_name(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

// Whether the compiler takes MSVC's options (cl and clang-cl).
bool takes_msvc_options(const std::vector<std::string>& compiler)
{
    const std::string name = base_name(compiler[0]);
    return name == "cl" || name == "clang-cl";
}

// Whether the compiler compiles `source` (written as <stem>.c, beside
// <stem>.bin, the probe's file) into an object; removes what it wrote.
bool compiles(const std::vector<std::string>& compiler, const std::string& stem, const std::string& source)
{
    const std::string source_path = stem + ".c";
    const std::string object_path = stem + ".o";
    bool built = false;
    // The compiler runs only if both writes return zero, which counts as success here.
    if (!write_whole_text(stem + ".bin", "probe") && !write_whole_text(source_path, source)) {
        std::vector<std::string> command = compiler;
        if (takes_msvc_options(compiler)) {
            command.insert(command.end(), {"/nologo", "/w", "/c", source_path, "/Fo" + object_path});
        } else {
            command.insert(command.end(), {"-w", "-c", source_path, "-o", object_path});
        }
        built = run_program_quietly(command) == 0;
    }
    // Reached on every outcome, a failed write included. Files of these three names are
    // overwritten and lost, so the stem must not match any worth keeping.
    remove_file(stem + ".bin");
    remove_file(source_path);
    remove_file(object_path);
    return built;
}

// The probe file's name as the probes' sources name it: a full path, as
// the definitions name their files.
std::string probe_file(const std::string& stem)
{
    return stem + ".bin";
}

}  // namespace

std::vector<std::string> compiler_words(const std::string& command)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = command.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = command.find_first_of(" \t", at);
        // For the last word end is npos: substr stops at the string's end, and the next search
        // finds nothing and ends the loop.
        words.push_back(command.substr(at, end - at));
        at = end;
    }
    return words;
}

bool is_msvc(const std::vector<std::string>& compiler)
{
    return base_name(compiler[0]) == "cl";
}

bool compiler_embeds(const std::vector<std::string>& compiler, const std::string& probe_stem)
{
    declared_array probe;
    probe.name = "probe";
    probe.input = probe_file(probe_stem);
    probe.header = "";
    probe.linkage.target = "probe";
    // EMBED's own source, without its header, with a check of the bytes.
    std::string source =
        "#include <stddef.h>\n#define HEXINIT_LINKAGE_probe\n" + declared_definition_text(probe, declared_route::embed);
    // The empty header name leaves this include line, 12 characters with its newline, which would
    // fail the compile whether or not #embed works.
    const std::size_t include = source.find("#include \"\"\n");
    if (include != std::string::npos)
        source.erase(include, 12);
    // The probe file holds the 5 bytes of "probe". Any other size gives the array a length of -1,
    // which is a compile error.
    source += "extern char probe_holds_five_bytes[sizeof probe == 5 && probe_size == 5 ? 1 : -1];\n";
    return compiles(compiler, probe_stem, source);
}

bool compiler_incbins(const std::vector<std::string>& compiler, const std::string& probe_stem)
{
    declared_array probe;
    probe.name = "probe";
    probe.input = probe_file(probe_stem);
    probe.linkage.target = "probe";
    return compiles(compiler, probe_stem, declared_definition_text(probe, declared_route::incbin));
}

route_choice choose_route(const std::vector<std::string>& compiler, const std::string& probe_stem)
{
    const std::string shown = compiler[0];
    // Settled by name before any trial, so cl is never run here.
    if (is_msvc(compiler))
        return {declared_route::object, shown + " has neither .incbin nor #embed: hexinit writes the COFF object"};
    if (compiler_incbins(compiler, probe_stem))
        return {declared_route::incbin, shown + " assembles .incbin"};
    if (compiler_embeds(compiler, probe_stem))
        return {declared_route::embed, shown + " takes #embed"};
    return {declared_route::list, shown + " neither assembles .incbin nor takes #embed"};
}
