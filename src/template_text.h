#ifndef HEXINIT_TEMPLATE_TEXT_H
#define HEXINIT_TEMPLATE_TEXT_H

#include <map>
#include <string>

// The values that a template's @name@ references are replaced by.
using template_values = std::map<std::string, std::string>;

// `text` with each @name@ replaced by its value, as CMake's
// string(CONFIGURE ... @ONLY) and configure_file(... @ONLY) replace it: a
// name of letters, digits and _ / . + -, and an unknown one by nothing. An
// @ that begins no such reference is kept.
std::string render_template(const std::string& text, const template_values& values);

// The template `name` of cmake/interface/ rendered with `values`; it must
// be one that the program holds.
std::string render_embedded_template(const char* name, const template_values& values);

#endif
