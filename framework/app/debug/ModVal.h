#pragma once
// Live-tunable constants: numbers written in the source through the `M` macro that can be
// edited while the game runs and re-read with `ReparseModValues` (the Alt+R debug key).
//
//     int frames = ModValInt(M(12));
//     double speed = ModValDouble(M(2.5f));
//
// In a normal run each call yields the literal written in the source. Every use of `M`
// creates one `ModValSite`, a static object that carries the site's tag (source path,
// a per-translation-unit sequence number and the line) and announces it to the
// process-wide table during static initialisation. A re-parse reads every source file one
// of whose sites has run, finds the macro calls line by line and stores the new literals
// in the table under (file, line, index on the line); a site takes its slot of the table
// the first time it runs and from then on reads it in constant time, so a site that has
// not run yet still sees the value re-read before it. No program memory is ever rewritten.
//
// `M` is a short macro name that other headers use for template parameters, so include this
// header after all others.
//
// Ownership: the table and its value slots live until the process ends. Threads: main
// thread only, like the game updates and draws that evaluate the macros.

#include <cstddef>
#include <cstdint>

namespace Mivo {

// The value slot of one call site.
struct ModValRecord {
    bool valid = false;     // a value has been parsed from the source; until then the default is used
    int32_t intValue = 0;   // what `ModValInt` yields once valid
    double doubleValue = 0; // what `ModValDouble` yields once valid
};

// One call site of the `M` macro. Constructing it announces its tag to the table; the
// tag text must outlive the site (the macro passes a string in static storage).
class ModValSite {
public:
    explicit ModValSite(const char* tag);
    ModValSite(const ModValSite&) = delete;
    ModValSite& operator=(const ModValSite&) = delete;

    // The site's slot; the first call registers the site and marks its file for re-parsing.
    const ModValRecord& Record()
    {
        if (!mRecord)
            Register();
        return *mRecord;
    }
    const char* Tag() const { return mTag; }

private:
    void Register();

    const char* mTag;
    const ModValRecord* mRecord = nullptr;
};

// The re-read integer of the call site when its line has been parsed, else `defaultValue`.
inline int ModValInt(ModValSite& site, int defaultValue)
{
    const ModValRecord& record = site.Record();
    return record.valid ? record.intValue : defaultValue;
}

// The same for decimals; the default is widened to double.
inline double ModValDouble(ModValSite& site, float defaultValue)
{
    const ModValRecord& record = site.Record();
    return record.valid ? record.doubleValue : double(defaultValue);
}

// Re-reads the source files of every site that has run. True when at least one of them was
// written after the last re-parse (or, the first time, after the executable); otherwise a
// warning box lists the parsed files and the result is false. A file that cannot be opened
// or parsed shows an error box, ends the re-parse with false and keeps the values read so far.
bool ReparseModValues();

// The tag text as a template argument, so that every distinct tag gets one static site.
template <size_t N>
struct ModValTagText {
    char text[N];
    constexpr ModValTagText(const char (&tag)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = tag[i];
    }
};

template <ModValTagText Tag>
struct ModValCallSite {
    static inline ModValSite site{Tag.text};
};

} // namespace Mivo

#define MIVO_MODVAL_TEXT(x) #x
#define MIVO_MODVAL_NUMBER(x) MIVO_MODVAL_TEXT(x)
// A tunable literal: expands to the call site and the literal, the two arguments of
// `ModValInt` and `ModValDouble`. The re-parser finds it in the source as "M(".
#define M(value)                                                                                                \
    ::Mivo::ModValCallSite<"MIVO_MIVOMODVAL" __FILE__ MIVO_MODVAL_NUMBER(__COUNTER__) "," MIVO_MODVAL_NUMBER( \
        __LINE__)>::site,                                                                                       \
        value
