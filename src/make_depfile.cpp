/*
 * Builds the text in one string, spelling every name through the same escaping, so that a
 * prerequisite reads alike in the target's rule and in its own.
 */
#include "make_depfile.h"

std::string make_escaped(const std::string& name)
{
    std::string escaped;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        if (c == ' ' || c == '\t') {
            // Backslashes before a space are themselves escaped, as Make
            // reads 2n of them and then the escaped space.
            for (std::size_t before = at; before > 0 && name[before - 1] == '\\'; --before)
                escaped += '\\';
            // The run's backslashes were copied already, so one before a space becomes three: the
            // copy, its double and this one.
            escaped += '\\';
        } else if (c == '#') {
            escaped += '\\';
        } else if (c == '$') {
            escaped += '$';
        }
        escaped += c;
    }
    return escaped;
}

std::string make_depfile_text(const std::string& target, const std::vector<std::string>& prerequisites)
{
    std::string text = make_escaped(target) + ":";
    for (const std::string& prerequisite : prerequisites)
        text += " \\\n  " + make_escaped(prerequisite);
    // Ends the target's rule, whose last name has no continuation after it; without prerequisites
    // the text stops here.
    text += "\n";
    for (const std::string& prerequisite : prerequisites)
        text += "\n" + make_escaped(prerequisite) + ":\n";
    return text;
}
