// Writing the resource manifest from the required ids, the fonts and the picture table.

#include "tools/contentgen/Manifest.h"

#include "tools/contentcheck/RequiredList.h"

#include <cstdio>
#include <sstream>

namespace Mivo::ContentGen {

namespace {

std::string ImageElement(const PictureEntry& picture)
{
    std::ostringstream out;
    out << "    <Image id=\"" << picture.id << "\" path=\"" << picture.path << "\" nopal=\"1\"";
    if (picture.rows > 1)
        out << " rows=\"" << picture.rows << "\"";
    if (picture.cols > 1)
        out << " cols=\"" << picture.cols << "\"";
    if (picture.frameDelay > 0)
        out << " anim=\"loop\" framedelay=\"" << picture.frameDelay << "\"";
    out << "/>\n";
    return out.str();
}

} // namespace

bool ReadRequiredResources(const std::string& listPath, std::vector<RequiredResource>* resources)
{
    std::vector<ContentCheck::RequiredName> names;
    if (!ContentCheck::ReadRequiredList(listPath, &names)) {
        std::fprintf(stderr, "contentgen: cannot read %s\n", listPath.c_str());
        return false;
    }
    for (const ContentCheck::RequiredName& name : names)
        if (name.kind == "resource" && name.fields.size() == 2)
            resources->push_back({name.fields[0], name.fields[1]});
    return true;
}

bool BuildManifest(const std::vector<RequiredResource>& required, const std::vector<FontEntry>& fonts,
                   const std::vector<PictureEntry>& pictures, std::string* manifest)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Made by the content generator: do not edit, run it again. -->\n"
        << "<ResourceManifest>\n";
    std::string open;
    for (const RequiredResource& resource : required) {
        if (resource.group != open) {
            out << (open.empty() ? "" : "  </Resources>\n") << "  <Resources id=\"" << resource.group << "\">\n";
            open = resource.group;
        }
        std::string element;
        for (const FontEntry& font : fonts)
            if (font.id == resource.id)
                element = "    <Font id=\"" + font.id + "\" path=\"" + font.path + "\"/>\n";
        for (const PictureEntry& picture : pictures) {
            if (picture.id != resource.id)
                continue;
            if (picture.group != resource.group) {
                std::fprintf(stderr, "contentgen: %s is drawn for section %s, listed in %s\n", resource.id.c_str(),
                             picture.group.c_str(), resource.group.c_str());
                return false;
            }
            element = ImageElement(picture);
        }
        if (element.empty()) {
            std::fprintf(stderr, "contentgen: nothing makes the resource %s\n", resource.id.c_str());
            return false;
        }
        out << element;
    }
    if (!open.empty())
        out << "  </Resources>\n";
    out << "</ResourceManifest>\n";
    *manifest = out.str();
    return true;
}

} // namespace Mivo::ContentGen
