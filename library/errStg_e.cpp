/*
 * Composes the storage exception's message once, in the constructor, from tables indexed by error
 * code and by mode. what() then only hands out the stored text.
 */
#include "library/errStg_e.h"

#include <array>

namespace {

// Follows the order of errStg_e::Code, with slot 0 for codes outside it. A forgotten text would
// still compile and leave a null pointer at the end.
constexpr std::array<const char*, 23> kCodeTexts = {
    "Unknown error",
    "Generic error",
    "Invalid argument",
    "Invalid directory",
    "Invalid file handle",
    "Invalid storage handle",
    "Invalid File Mode",
    "Open stream error",
    "Open storage error",
    "Create storage error",
    "Open file error",
    "File is already used",
    "Invalid storage mode",
    "File size error",
    "Seek error",
    "Read error",
    "Write error",
    "Stat error",
    "Deleting error",
    "Memory error",
    "File is already exist",
    "Storage is already exist",
    "Function is not realized",
};

// Follows errStg_e::Mode from 0; kNoMode, 13, lies just past the last entry.
constexpr std::array<const char*, 13> kModeTexts = {
    "Mode=TestFilePresent",
    "Mode=TestDirPresent",
    "Mode=seek",
    "Mode=size",
    "Mode=openStg",
    "Mode=openFileRead",
    "Mode=openFileWrite",
    "Mode=CloseFile",
    "Mode=ReadFile",
    "Mode=WriteFile",
    "Mode=CreateDir",
    "Mode=DeleteDir",
    "Mode=DeleteFile",
};

} // namespace

errStg_e::errStg_e(std::string storageName_, std::string fileName_, int code_, int mode_)
    : storageName(std::move(storageName_)), fileName(std::move(fileName_)), code(code_), mode(mode_)
{
    // Built from the members, because the parameters have already been moved from.
    text = std::string(CodeText(code)) + "\r\nStorage name : " + storageName + "\r\nFile name : " + fileName;
    // A mode outside the table other than kNoMode, such as 20, still adds the line break, with
    // nothing after it.
    if (mode != kNoMode)
        text += std::string("\r\n") + ModeText(mode);
}

const char* errStg_e::CodeText(int code)
{
    return code >= 1 && code < static_cast<int>(kCodeTexts.size()) ? kCodeTexts[code] : kCodeTexts[0];
}

const char* errStg_e::ModeText(int mode)
{
    return mode >= 0 && mode < static_cast<int>(kModeTexts.size()) ? kModeTexts[mode] : "";
}
