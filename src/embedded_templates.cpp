#include "embedded_templates.h"

#include <cstring>

namespace {

struct named_template {
    const char* name;
    const char* text;
};

// Each template's name and text, as CMake writes them at configure time.
const named_template templates[] = {
#include "embedded_template_list.h"
};

}  // namespace

const char* embedded_template(const char* name)
{
    for (const named_template& candidate : templates) {
        if (std::strcmp(candidate.name, name) == 0)
            return candidate.text;
    }
    return nullptr;
}
