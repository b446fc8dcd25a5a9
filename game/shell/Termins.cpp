/*
 * Keeps one map from keys to wide texts and hands texts out of it. Load merges a file into what is
 * already there, Lookup reads without adding, and GetOrAdd gives write access to an entry.
 * FillField then puts values into a text taken from the map.
 */
#include "game/shell/Termins.h"

#include "game/shell/ContentMisses.h"
#include "game/shell/IniFile.h"

#include <memory>

namespace Mivo {
namespace {

std::unique_ptr<Termins>& TheInstance()
{
    static std::unique_ptr<Termins> instance;
    return instance;
}

// The unsigned cast matters where char is signed: byte 233 would otherwise widen as a negative
// number.
std::wstring Widen(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

} // namespace

Termins& Termins::Instance()
{
    std::unique_ptr<Termins>& instance = TheInstance();
    if (!instance)
        instance.reset(new Termins);
    return *instance;
}

void Termins::Destroy()
{
    TheInstance().reset();
}

bool Termins::Load(const std::string& path)
{
    IniFile file;
    file.Load(path);
    if (file.SectionCount() == 0)
        return false;
    for (auto section = file.FirstSection(); section != file.EndSection(); section = IniFile::NextSection(section)) {
        const IniSection& keys = IniFile::SectionOf(section);
        for (auto key = keys.FirstKey(); key != keys.EndKey(); key = IniSection::NextKey(key))
            mTexts[IniSection::KeyName(key)] = Widen(IniSection::KeyValue(key));
    }
    return true;
}

std::wstring Termins::Lookup(const std::string& key) const
{
    auto it = mTexts.find(key);
    if (it != mTexts.end())
        return it->second;
    // An empty key is how data says "no text".
    if (!key.empty())
        NoteContentMiss("key", key);
    return Widen(key);
}

// The reference stays valid while other keys are added, but not past Destroy.
std::wstring& Termins::GetOrAdd(const std::string& key)
{
    return mTexts[key];
}

std::wstring FillField(const std::wstring& text, wchar_t field, const std::wstring& value)
{
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' at the very end has no partner and is copied. Inserted values are not scanned
        // again, so a '%' inside one stays.
        if (text[i] == L'%' && i + 1 < text.size() && (text[i + 1] == field || text[i + 1] == L'%')) {
            result += text[i + 1] == L'%' ? L"%" : value;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace Mivo
