// mivo-boards: makes "data/boards.dat" from the boards' text and back.

#include "tools/boards/BoardsTool.h"

#include <iostream>
#include <string>

// In both jobs the source path comes first and the target second. The exit code is 2 for a wrong
// argument count, 1 for an unknown job or a failed conversion, and 0 for success.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: mivo-boards pack <boards.txt> <boards.dat>\n"
                     "       mivo-boards unpack <boards.dat> <boards.txt>\n";
        return 2;
    }
    std::string job = argv[1];
    std::string error;
    if (job == "pack")
        error = Mivo::BoardsTool::Pack(argv[2], argv[3]);
    else if (job == "unpack")
        error = Mivo::BoardsTool::Unpack(argv[2], argv[3]);
    else
        error = "unknown job \"" + job + "\"";
    if (!error.empty()) {
        std::cerr << "mivo-boards: " << error << '\n';
        return 1;
    }
    return 0;
}
