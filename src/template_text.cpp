#include "template_text.h"

#include "embedded_templates.h"

#include <cstdlib>
#include <cstring>

namespace {

bool in_reference(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_/.+-", c) != nullptr;
}

}  // namespace

std::string render_template(const std::string& text, const template_values& values)
{
    std::string rendered;
    rendered.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t opening = text.find('@', at);
        if (opening == std::string::npos)
            break;
        std::size_t end = opening + 1;
        while (end < text.size() && in_reference(text[end]))
            ++end;
        if (end == opening + 1 || end == text.size() || text[end] != '@') {
            // Not a reference: the @ stays, and the next may open one.
            rendered.append(text, at, end - at);
            at = end;
            continue;
        }
        rendered.append(text, at, opening - at);
        const auto value = values.find(text.substr(opening + 1, end - opening - 1));
        if (value != values.end())
            rendered += value->second;
        at = end + 1;
    }
    rendered.append(text, at, std::string::npos);
    return rendered;
}

std::string render_embedded_template(const char* name, const template_values& values)
{
    const char* text = embedded_template(name);
    // Every name asked for is one of the build's templates: a missing one is
    // a fault of this program, not of its input.
    if (text == nullptr)
        std::abort();
    return render_template(text, values);
}
