// Loads demo files that a user can hand the program: the header checks, then the event
// reader over whatever stream the file carries, as the replay loop walks it.
#include "framework/app/demo/DemoFile.h"
#include "framework/app/demo/DemoStream.h"

#include <cstddef>
#include <cstdint>

namespace {

// Walks every event of the stream the way playback does, one update at a time.
void ReadAllEvents(const std::vector<uint8_t>& events)
{
    Mivo::DemoStream stream;
    stream.SetData(events.data(), int(events.size()));
    int update = 0;
    for (int step = 0; step < 100000 && !(stream.IsHeaderNeeded() && stream.AtEnd()); ++step) {
        if (!stream.ReadHeader(update)) {
            update = stream.GetPendingStamp();
            continue;
        }
        stream.SetHeaderNeeded();
        stream.ReadInputEvent();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo::DemoFile file;
    std::string error;
    if (file.Read(data, size, "1.0", error))
        ReadAllEvents(file.mEvents);
    ReadAllEvents(std::vector<uint8_t>(data, data + size));
    return 0;
}
