#pragma once
// The resource manifest "properties/resources.xml": every font and picture the game names
// by resource id, in the sections the code loads them by.

#include "tools/contentgen/Fonts.h"
#include "tools/contentgen/Pictures.h"

#include <string>
#include <vector>

namespace Mivo::ContentGen {

// One resource id the code looks up, with the manifest section it belongs to.
struct RequiredResource {
    std::string id;
    std::string group;
};

// The "[resource]" lines of the content checker's list of names ("<id> <section>"), in
// order; false when the list cannot be read.
bool ReadRequiredResources(const std::string& listPath, std::vector<RequiredResource>* resources);

// The manifest text (CR LF), sections in the order of their first resource. False, naming
// the id, when a required resource has no font or picture, or sits in another section.
bool BuildManifest(const std::vector<RequiredResource>& required, const std::vector<FontEntry>& fonts,
                   const std::vector<PictureEntry>& pictures, std::string* manifest);

} // namespace Mivo::ContentGen
