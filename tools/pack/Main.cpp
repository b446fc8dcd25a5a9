// mivo-pack: makes, lists and extracts the game's pack files.

#include "tools/pack/PackTool.h"

#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: mivo-pack create <pack> <folder>\n"
                 "       mivo-pack list <pack>\n"
                 "       mivo-pack extract <pack> <folder>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name counts, so the shortest valid command, `mivo-pack list <pack>`, has an
    // `argc` of 3.
    if (argc < 3)
        return Usage();
    std::string job = argv[1];
    std::string error;
    // Each job is matched with its exact argument count, so `list` with an extra folder ends in
    // the usage text.
    if (job == "create" && argc == 4)
        error = Mivo::PackTool::CreatePack(argv[2], argv[3]);
    else if (job == "list" && argc == 3)
        error = Mivo::PackTool::ListPack(argv[2], std::cout);
    else if (job == "extract" && argc == 4)
        error = Mivo::PackTool::ExtractPack(argv[2], argv[3]);
    else
        return Usage();
    if (!error.empty()) {
        std::cerr << "mivo-pack: " << error << '\n';
        return 1;
    }
    return 0;
}
