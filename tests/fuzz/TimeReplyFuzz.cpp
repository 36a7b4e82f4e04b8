// A time server's reply: only exactly four bytes are a time, and no time read
// from a reply may set the clock outside the plausible present.
#include "FuzzSupport.h"

#include "core/ClockText.h"
#include "tools/timecheck/TimeClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = fuzz::Bytes(data, size);
    const std::optional<quint32> value = ParseTimeReply(reply);
    if (value.has_value() != (size == 4))
        fuzz::Fail("a reply of other than four bytes was read as a time");
    if (!value)
        return 0;
    const qint64 seconds = TimeProtocolToUnixSeconds(*value);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    PlausiblePresentTime(time);
    DateTimeClockPart(time.toLocalTime());
    if (UnixSecondsToTimeProtocol(seconds) != *value)
        fuzz::Fail("a reply does not convert back to itself");
    return 0;
}
