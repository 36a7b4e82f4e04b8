// The autostart entry the settings window reads back: any file may lie there.
#include "FuzzSupport.h"
#include "platform/Autostart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entry = fuzz::Bytes(data, size);
    const bool active = AutostartEntryActive(entry);
    // Another group's keys never count, whatever comes after them.
    if (AutostartEntryActive("[Other]\nHidden=true\n" + entry) != active)
        fuzz::Fail("a key outside [Desktop Entry] changed the answer");
    return 0;
}
