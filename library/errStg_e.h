#pragma once
// The storage library's exception: what failed, in which storage, on which file, during
// which operation.
//
// The storages (library/Stg_t.h) throw it by value for every failure. `what()` composes
//   <code text> \r\n Storage name : <storage> \r\n File name : <file> [\r\n <mode text>]
// where the mode line is left out for mode `kNoMode`. Each object owns its text, so errors
// thrown from different threads never share a buffer.

#include "library/err_e.h"

#include <string>

class errStg_e : public err_e {
public:
    // Failure codes; each has a fixed text (codes outside 1..22 read "Unknown error").
    enum Code {
        kGeneric = 1,
        kInvalidArgument = 2,
        kInvalidDirectory = 3,
        kInvalidFileHandle = 4,
        kInvalidStorageHandle = 5,
        kInvalidFileMode = 6,
        kOpenStream = 7,
        kOpenStorage = 8,
        kCreateStorage = 9,
        kOpenFile = 10,
        kFileInUse = 11,
        kInvalidStorageMode = 12,
        kFileSize = 13,
        kSeek = 14,
        kRead = 15,
        kWrite = 16,
        kStat = 17,
        kDelete = 18,
        kMemory = 19,
        kFileExists = 20,
        kStorageExists = 21,
        kNotRealized = 22,
    };
    // The operation that failed; each has a "Mode=..." line (other values give an empty one).
    enum Mode {
        kTestFilePresent = 0,
        kTestDirPresent = 1,
        kSeekMode = 2,
        kSizeMode = 3,
        kOpenStg = 4,
        kOpenFileRead = 5,
        kOpenFileWrite = 6,
        kCloseFile = 7,
        kReadFile = 8,
        kWriteFile = 9,
        kCreateDir = 10,
        kDeleteDir = 11,
        kDeleteFile = 12,
        kNoMode = 13,
    };

    errStg_e(std::string storageName, std::string fileName, int code, int mode);

    const char* Name() const noexcept override { return "Storage Error"; }
    const char* what() const noexcept override { return text.c_str(); }

    const std::string& StorageName() const { return storageName; }
    const std::string& FileName() const { return fileName; }
    int GetCode() const { return code; }
    int GetMode() const { return mode; }

    // The fixed texts of a code and of a mode.
    static const char* CodeText(int code);
    static const char* ModeText(int mode);

private:
    std::string storageName;
    std::string fileName;
    int code;
    int mode;
    std::string text;
};
