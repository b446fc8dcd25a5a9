// mivo-contentcheck: checks a content folder against the list of names the code looks up
// and against its own cross-references; prints one line per problem ("file: name: what").
//
// usage: mivo-contentcheck <content folder> <list of required names>
// exit status: 0 when nothing is missing, 1 when something is, 2 for a wrong command line.

#include "tools/contentcheck/ContentCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <list of required names>\n", argv[0]);
        return 2;
    }
    auto problems = Mivo::ContentCheck::CheckContent(argv[1], argv[2]);
    std::fputs(Mivo::ContentCheck::FormatProblems(problems).c_str(), stdout);
    return problems.empty() ? 0 : 1;
}
