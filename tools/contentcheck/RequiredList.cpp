// Reading the list of required names.

#include "tools/contentcheck/RequiredList.h"

#include <fstream>
#include <sstream>

namespace Mivo::ContentCheck {

// Parses the list line by line, carrying the latest heading along as the kind of the names below
// it. Names are appended, so what the vector already held stays; RequiredOfKind starts from an
// empty one and filters the result.
bool ReadRequiredList(const std::string& path, std::vector<RequiredName>* names)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line, kind;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Without a "]" the count is huge and substr stops at the line's end, so "[resource"
            // still gives "resource".
            kind = line.substr(1, line.find(']') - 1);
            continue;
        }
        RequiredName name{kind, {}};
        std::istringstream words(line);
        for (std::string word; words >> word;)
            name.fields.push_back(word);
        names->push_back(std::move(name));
    }
    return true;
}

std::vector<std::vector<std::string>> RequiredOfKind(const std::string& path, const std::string& kind)
{
    std::vector<RequiredName> names;
    std::vector<std::vector<std::string>> fields;
    if (ReadRequiredList(path, &names))
        for (RequiredName& name : names)
            if (name.kind == kind)
                fields.push_back(std::move(name.fields));
    return fields;
}

} // namespace Mivo::ContentCheck
