#pragma once
// The table behind the live-tunable constants of ModVal.h: every known call site by source
// file, the value slots keyed by (file, line, index on the line), and the re-parse that
// fills them from the source files.
//
// `Global` is the table the `M` macro uses; tests build their own with a chosen reference
// file. Errors and the no-change warning are shown as message boxes without an owner
// window through the active window system. Threads: main thread only.

#include "framework/app/debug/ModVal.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Mivo {

class ModValTable {
public:
    // `referencePath` is the file whose write time the first re-parse compares against
    // (the program's own executable for the global table).
    explicit ModValTable(std::string referencePath);

    // The table of the program's call sites, created on first use and never destroyed, so
    // that sites may still read their slots while static objects are being destroyed.
    static ModValTable& Global();

    // Makes a call site known, whether it has run or not. The tag is "MIVO_MIVOMODVAL"
    // followed by path, sequence number, "," and line; a tail that does not read that way
    // is kept whole as the path with line 0, which no source line matches.
    void AddTag(std::string_view tag);
    // Registers a call site (adding its tag when unknown) and marks its file for
    // re-parsing. The slot stays at the same address for the life of the table.
    const ModValRecord* Register(std::string_view tag);

    // See `ReparseModValues`.
    bool Reparse();

private:
    struct TagPosition {
        std::string path;
        int sequence = 0;
        int line = 0;
    };
    struct FileEntry {
        bool used = false;
        std::map<int, int> tags;                            // sequence number -> line
        std::map<std::pair<int, int>, ModValRecord> values; // (line, index on the line) -> slot
    };

    static TagPosition ParseTag(std::string_view tag);
    int TagsOnLine(const FileEntry& entry, int line) const;
    // False after an error box.
    bool ReparseFile(const std::string& path, FileEntry& entry);

    std::map<std::string, FileEntry> mFiles;
    std::string mReferencePath;
    bool mStarted = false;
    uint32_t mLastChange = 0; // seconds since 1970; 0 until the first re-parse
};

} // namespace Mivo
