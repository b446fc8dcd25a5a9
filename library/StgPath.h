#pragma once
// Storage names: normalising, splitting and wildcard matching.
//
// Every storage operation normalises the names it is given before use, so that storage
// paths are lower case with "\" separators and compare as plain text. Pure functions,
// safe on any thread.

#include <string>
#include <string_view>
#include <vector>

// "/" becomes "\", letters become lower case (ASCII only), then one trailing "\" is dropped.
std::string NormalizePath(std::string_view path);

// A normalised path cut at each "\". A leading "\" stays part of the first component and
// two adjacent separators give an empty component.
struct SplitPath_t {
    std::vector<std::string> dirs; // every component but the last (empty for one component)
    std::string last;              // the last component ("" for an empty path)
};
SplitPath_t SplitPath(const std::string& path);
// Every component of a normalised path, the last one included; empty for an empty path.
std::vector<std::string> SplitAllPath(const std::string& path);

// True when a component, ignoring a leading "\", is ".." and would climb out of a storage.
bool IsParentReference(const std::string& component);

// The memory matcher's form of a pattern: "*.*" becomes "*"; any other pattern is lowered
// and each of the pairs "?*", "*?", "**" and "@@" is reduced to its second character.
std::string SimplifyPattern(std::string_view pattern);

// Whether `name` matches `pattern` as a whole, case-sensitively: "?" is any one character,
// "*" any run (possibly empty), and with `digitWildcard` "#" is one digit 0..9; every other
// character matches itself. An empty pattern matches every name; an empty name matches no
// non-empty pattern.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool digitWildcard);
