/*
 * Finds files whose names match shell patterns by walking folders. list_folder splits each pattern
 * into a starting folder and a name pattern, lets search recurse from there into a listing of its
 * own, and merges the listings through sets, so that files come out sorted and without repeats.
 * name_matches decides on each name and leaves bracket classes to in_class. The first folder that
 * cannot be read ends the whole search, and the result then holds only the error.
 */
#include "folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether `c` is in the class of a pattern that starts at `at` after its
// '['; moves `at` past the closing ']'.
bool in_class(const std::string& pattern, std::size_t& at, char c)
{
    bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated)
        ++at;
    bool found = false;
    // A ']' in first place is a member and not the end: []a] matches ']' or 'a'.
    bool first = true;
    while (at < pattern.size() && (first || pattern[at] != ']')) {
        first = false;
        // A '-' just before the closing ']' makes no range: [a-] matches 'a' or '-'.
        if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
            found = found || (c >= pattern[at] && c <= pattern[at + 2]);
            at += 3;
        } else {
            found = found || c == pattern[at];
            ++at;
        }
    }
    // Without a closing ']' this ends one past the pattern's size, so the last comparison in
    // name_matches fails.
    ++at;
    return found != negated;
}

// Searches `folder` and below for names that match `pattern`.
void search(const fs::path& folder, const std::string& shown, const std::string& pattern, folder_listing& listing)
{
    listing.folders.push_back(shown);
    std::error_code error;
    std::vector<std::pair<std::string, bool>> entries;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::file_status status = entry->symlink_status(error);
        if (error)
            break;
        // A link to a folder is treated as a file: listed if its name matches, but not entered, so
        // links that form a cycle cannot trap the walk.
        const bool linked_folder = fs::is_symlink(status) && fs::is_directory(entry->status(error));
        // Following a broken link can set the error, which must not count as a failure to read
        // this folder.
        error.clear();
        entries.emplace_back(filesystem_name(entry->path().filename()), fs::is_directory(status) && !linked_folder);
    }
    if (error) {
        listing.error = shown + ": " + error.message();
        return;
    }
    // Directory order is unspecified; sorting fixes the order of the walk, and so which error is
    // met first.
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, is_folder] : entries) {
        const std::string path = shown + "/" + name;
        if (is_folder)
            search(folder / filesystem_path(name), path, pattern, listing);
        else if (name_matches(name, pattern))
            listing.files.push_back(path);
        if (!listing.error.empty())
            return;
    }
}

}  // namespace

#ifdef _WIN32
fs::path filesystem_path(const std::string& name)
{
    return fs::u8path(name);
}
std::string filesystem_name(const fs::path& path)
{
    return path.u8string();
}
#else
fs::path filesystem_path(const std::string& name)
{
    return fs::path(name);
}
std::string filesystem_name(const fs::path& path)
{
    return path.string();
}
#endif

bool name_matches(const std::string& name, const std::string& pattern)
{
    std::size_t at = 0;
    std::size_t tried = 0;
    // Where the last * was, and the name's place it matches up to: on a
    // mismatch the star takes one character more.
    std::size_t star = std::string::npos;
    std::size_t star_until = 0;
    while (tried < name.size()) {
        if (at < pattern.size() && pattern[at] == '*') {
            star = ++at;
            star_until = tried;
            continue;
        }
        if (at < pattern.size() && pattern[at] != '[' && (pattern[at] == '?' || pattern[at] == name[tried])) {
            ++at;
            ++tried;
            continue;
        }
        if (at < pattern.size() && pattern[at] == '[') {
            std::size_t after = at + 1;
            if (in_class(pattern, after, name[tried])) {
                at = after;
                ++tried;
                continue;
            }
        }
        if (star == std::string::npos)
            return false;
        // Going back to the last star is enough. With *.h and a.h.h, the pattern is used up at the
        // second '.', so the star retries from places 2 and 3, and from 3 the rest matches to the
        // end.
        at = star;
        tried = ++star_until;
    }
    // Stars left over match nothing, so a* matches a.
    while (at < pattern.size() && pattern[at] == '*')
        ++at;
    return at == pattern.size();
}

folder_listing list_folder(const std::string& folder, const std::vector<std::string>& patterns)
{
    folder_listing listing;
    const std::vector<std::string> all = {"*"};
    std::set<std::string> found;
    std::set<std::string> searched;
    for (const std::string& pattern : patterns.empty() ? all : patterns) {
        // A pattern's folders name where below `folder` its search starts.
        const std::size_t separator = pattern.find_last_of('/');
        const std::string start = separator == std::string::npos ? folder : folder + "/" + pattern.substr(0, separator);
        const std::string name_pattern = separator == std::string::npos ? pattern : pattern.substr(separator + 1);
        folder_listing one;
        std::error_code error;
        // A start that is not a folder adds nothing and is no failure.
        if (fs::is_directory(filesystem_path(start), error))
            search(filesystem_path(start), start, name_pattern, one);
        if (!one.error.empty()) {
            listing.error = one.error;
            return listing;
        }
        found.insert(one.files.begin(), one.files.end());
        searched.insert(one.folders.begin(), one.folders.end());
    }
    listing.files.assign(found.begin(), found.end());
    // `folder` comes first even where the patterns start only below it; erasing it from the set
    // keeps it from being listed twice.
    listing.folders.push_back(folder);
    searched.erase(folder);
    listing.folders.insert(listing.folders.end(), searched.begin(), searched.end());
    return listing;
}
