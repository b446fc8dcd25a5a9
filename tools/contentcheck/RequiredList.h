#pragma once
// Reading the list of required names (required.txt): "#" starts a comment line, "[kind]"
// starts a group, and every other non-empty line is one name given as blank-separated fields.
// The checker, the generator (for the manifest's ids) and the tests read it the same way.

#include <string>
#include <vector>

namespace Mivo::ContentCheck {

struct RequiredName {
    std::string kind; // the heading without its brackets, e.g. "resource"
    std::vector<std::string> fields;
};

// Every name in file order; false when the file cannot be read.
bool ReadRequiredList(const std::string& path, std::vector<RequiredName>* names);

// The fields of every name of one kind, in file order (empty when the file cannot be read).
std::vector<std::vector<std::string>> RequiredOfKind(const std::string& path, const std::string& kind);

} // namespace Mivo::ContentCheck
