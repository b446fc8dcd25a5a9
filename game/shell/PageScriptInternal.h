#pragma once
// Reading the page scripts of the help pages and the comics: numbered keys of a page
// section and the comma-separated fields of one line. Shared inside game/shell only.

#include "framework/common/Strings.h"
#include "game/shell/IniFile.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {

// The trimmed fields of `text` between separators; empty fields are kept, so field n is
// always the n-th.
inline std::vector<std::string> SplitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, separator))
        fields.push_back(Trim(field));
    return fields;
}

// A field's number; text that is no number reads as 0, as the scripts have always been read.
inline int FieldToInt(const std::string& field) { return std::atoi(field.c_str()); }

// The values of "<prefix>0", "<prefix>1"... up to the first missing or empty one.
inline std::vector<std::string> NumberedValues(const IniSection& section, const std::string& prefix)
{
    std::vector<std::string> values;
    for (int i = 0;; ++i) {
        std::string value;
        section.GetString(prefix + std::to_string(i), "", value);
        if (value.empty())
            return values;
        values.push_back(value);
    }
}

} // namespace Mivo
