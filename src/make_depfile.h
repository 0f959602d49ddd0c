#ifndef HEXINIT_MAKE_DEPFILE_H
#define HEXINIT_MAKE_DEPFILE_H

#include <string>
#include <vector>

// The text of a dependency file in Make's format, which Make, Ninja and
// Meson read: `target` depends on each of `prerequisites`, each of which
// also has a rule of its own without a recipe, so that a file named there
// and removed since is no error (as a compiler's -MP writes).
std::string make_depfile_text(const std::string& target, const std::vector<std::string>& prerequisites);

// `name` as Make reads one name of a rule: a space, a tab and # after a
// backslash, $ doubled, and a backslash before a space doubled.
std::string make_escaped(const std::string& name);

#endif
