#ifndef HEXINIT_FOLDER_LISTING_H
#define HEXINIT_FOLDER_LISTING_H

// The files below a folder whose names match a pattern, as the file table's
// DIRECTORY and PATTERN find them (CMake's file(GLOB_RECURSE)): a pattern's
// last part matches a file's name in any folder below the one its other
// parts name; *, ? and [...] as in a shell. Folders linked to are not
// entered. Names are bytes as given; on Windows WTF-8.

#include <filesystem>
#include <string>
#include <vector>

// A name as std::filesystem takes it, and back: on Windows from and to
// UTF-8 (WTF-8's names of valid UTF-16), elsewhere the bytes as they are.
std::filesystem::path filesystem_path(const std::string& name);
std::string filesystem_name(const std::filesystem::path& path);

struct folder_listing {
    std::vector<std::string> files;    // each as `folder` + '/' + its path below it
    std::vector<std::string> folders;  // every folder searched, `folder` first
    std::string error;                 // why the search failed, or empty
};

folder_listing list_folder(const std::string& folder, const std::vector<std::string>& patterns);

// Whether `name` matches the shell pattern `pattern`.
bool name_matches(const std::string& name, const std::string& pattern);

#endif
