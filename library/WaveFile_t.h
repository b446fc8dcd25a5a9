#pragma once
// Wave readers: PCM bytes on demand from a RIFF WAVE file, from the decoded layout a
// description keeps in memory, or from an Ogg Vorbis file decoded to 16-bit PCM.
//
// A reader reads through a storage file descriptor (library/FileDescr_t.h). It owns the
// descriptor it is opened on: closing the reader (or destroying it, or a failed Open)
// closes it, and a descriptor the reader made over memory is also deleted. Failures throw
// errSnd_e: 6 for a file in the wrong format, 8 for reading without an open file. One
// thread at a time.

#include "library/FileDescr_t.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace Sound {

// The 18-byte PCM format record.
struct WaveFormat_t {
    uint16_t formatTag = 0; // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;

    static constexpr uint32_t kBytes = 18;
    // Parses up to 18 little-endian bytes; missing fields stay 0.
    static WaveFormat_t FromBytes(const uint8_t* bytes, uint32_t length);
    void ToBytes(uint8_t* out) const;
};

class WaveFile_t {
public:
    virtual ~WaveFile_t();
    // Takes the descriptor (an open file) and reads its header.
    virtual void Open(FileDescr_t* file) = 0;
    // Opens a borrowed block of memory (which must outlive the reader) as a file.
    void OpenMemory(const void* data, uint32_t size);
    // The decoded layout: the 18-byte format, the PCM byte count, the PCM bytes.
    virtual void OpenDecoded(const void*, uint32_t) {}
    virtual void Close();
    // Reads up to `bytes` PCM bytes; `bytesRead` (may be null) receives the bytes read. The
    // WAV reader returns bytes, the Ogg reader whole frames.
    virtual uint32_t Read(void* destination, uint32_t bytes, uint32_t* bytesRead) = 0;
    virtual uint32_t GetDataSize() = 0;
    virtual int GetLengthMs() = 0;
    virtual void Rewind() = 0;

    WaveFormat_t format;

protected:
    // Closes `file` (through its storage) and deletes it when this reader made it.
    void ReleaseFile();

    FileDescr_t* file = nullptr;
    std::unique_ptr<FileDescr_t> ownedFile; // the memory descriptor of OpenMemory
};

class WaveWavFile_t final : public WaveFile_t {
public:
    ~WaveWavFile_t() override;
    void Open(FileDescr_t* file) override;
    void OpenDecoded(const void* data, uint32_t size) override;
    uint32_t Read(void* destination, uint32_t bytes, uint32_t* bytesRead) override;
    uint32_t GetDataSize() override { return dataSize; }
    int GetLengthMs() override;
    void Rewind() override;

private:
    uint32_t dataSize = 0;
    uint32_t position = 0;
    uint32_t dataStart = 0;
};

// The RIFF scan: the first "fmt " chunk (at least 14 bytes; more than 18 are skipped) and
// the first "data" chunk in either order. False on any problem.
bool ReadRiffHeader(FileDescr_t* file, WaveFormat_t* format, uint32_t* dataSize, uint32_t* dataStart);

class WaveOggFile_t final : public WaveFile_t {
public:
    WaveOggFile_t();
    ~WaveOggFile_t() override;
    void Open(FileDescr_t* file) override;
    void Close() override {}
    uint32_t Read(void* destination, uint32_t bytes, uint32_t* bytesRead) override;
    uint32_t GetDataSize() override;
    int GetLengthMs() override;
    void Rewind() override;

    // A storage error raised inside a decoder callback, rethrown once the decoder returns.
    std::exception_ptr pendingError;

private:
    void ThrowPending();
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
    int channels = 0;
    int rate = 0;
};

} // namespace Sound
