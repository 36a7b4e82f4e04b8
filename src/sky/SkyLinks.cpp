#include "sky/SkyLinks.h"

#include "core/MsgForm.h"

namespace {
ClockWindowLink g_clock;
std::function<void(const QString&)> g_noticeSink;
} // namespace

void SetClockWindowLink(ClockWindowLink link) { g_clock = std::move(link); }
const ClockWindowLink& ClockLink() { return g_clock; }

void SetSkyNoticeSink(std::function<void(const QString&)> sink) { g_noticeSink = std::move(sink); }

void PostSkyNotice(const QString& text)
{
    if (g_noticeSink)
        g_noticeSink(text);
    else
        ShowMsgWindow(text);
}
