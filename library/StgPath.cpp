/*
 * Gives storage names one comparable spelling, cuts them into components and tests names against
 * wildcard patterns. No state is kept between calls. The splitting functions look for "\" only, so
 * a name has to pass through NormalizePath first. SplitPath builds on SplitAllPath, and
 * WildcardMatch leaves single characters to MatchesOne.
 */
#include "library/StgPath.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesOne(char p, char c, bool digitWildcard)
{
    if (p == '?')
        return true;
    if (p == '#' && digitWildcard)
        return c >= '0' && c <= '9';
    return p == c;
}

} // namespace

std::string NormalizePath(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        c = c == '/' ? '\\' : LowerAscii(c);
    // One separator goes, not a run of them: "A/B//" ends as "a\b\", and "/" alone becomes the
    // empty path.
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

std::vector<std::string> SplitAllPath(const std::string& path)
{
    std::vector<std::string> parts;
    if (path.empty())
        return parts;
    size_t start = 0;
    // Starting the search at 1 keeps a leading "\" inside the first component, so "\a\b" gives
    // "\a" and "b" instead of an empty component in front.
    size_t searchFrom = path[0] == '\\' ? 1 : 0;
    for (;;) {
        size_t end = path.find('\\', searchFrom);
        if (end == std::string::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, end - start));
        start = searchFrom = end + 1;
    }
}

SplitPath_t SplitPath(const std::string& path)
{
    SplitPath_t split;
    split.dirs = SplitAllPath(path);
    if (!split.dirs.empty()) {
        split.last = std::move(split.dirs.back());
        split.dirs.pop_back();
    }
    return split;
}

bool IsParentReference(const std::string& component)
{
    std::string_view text = component;
    if (!text.empty() && text[0] == '\\')
        text.remove_prefix(1);
    return text == "..";
}

std::string SimplifyPattern(std::string_view pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = LowerAscii(pattern[i]);
        char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // The comparison looks at the input, not at `out`, so a run shrinks to its last character:
        // "a***" becomes "a*".
        bool redundant = (c == '?' && next == '*') || (c == '*' && (next == '?' || next == '*')) ||
                         (c == '@' && next == '@');
        if (!redundant)
            out += c;
    }
    return out;
}

bool WildcardMatch(std::string_view pattern, std::string_view name, bool digitWildcard)
{
    if (pattern.empty())
        return true;
    if (name.empty())
        return false;
    // Greedy scan with one resume point: on a mismatch the latest "*" takes one more
    // character. With only single-character wildcards besides "*" this finds a match
    // whenever one exists, in time proportional to name x pattern at worst.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before MatchesOne, which would otherwise take a "*" in the name as a plain equal
        // character and lose the wildcard.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && MatchesOne(pattern[p], name[n], digitWildcard)) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // For "a*b" and "abcb" the first "b" matches too early; the scan comes back here until
            // "*" covers "bc" and the last "b" ends both texts.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern can only match as empty runs: "ab*"
    // accepts "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
