#ifndef HEXINIT_COMPILER_PROBE_H
#define HEXINIT_COMPILER_PROBE_H

// AUTO's choice of a route for a compiler given by its command, as the
// CMake functions choose for a target's compiler: OBJECT for MSVC, which
// has neither .incbin nor #embed; INCBIN where the compiler builds the
// .incbin source; EMBED where it takes #embed; LIST otherwise. The probes
// are compiled beside the output, and removed.

#include "declared_texts.h"

#include <string>
#include <vector>

struct route_choice {
    declared_route route = declared_route::list;
    std::string reason;
};

// The command's words: the compiler and its options, split at spaces.
std::vector<std::string> compiler_words(const std::string& command);

// Whether the command is MSVC's cl (not clang-cl, which takes GCC's
// assembler statements).
bool is_msvc(const std::vector<std::string>& compiler);

route_choice choose_route(const std::vector<std::string>& compiler, const std::string& probe_stem);

// Whether the compiler builds the INCBIN route's source.
bool compiler_incbins(const std::vector<std::string>& compiler, const std::string& probe_stem);

// Whether the compiler takes the EMBED route's #embed.
bool compiler_embeds(const std::vector<std::string>& compiler, const std::string& probe_stem);

#endif
