#include "core/MessagePort.h"

#include <cstdio>

namespace {
MessagePort::Handler& handler()
{
    static MessagePort::Handler h;
    return h;
}

MsgAnswer firstAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
}
} // namespace

namespace MessagePort {

void setHandler(Handler h) { handler() = std::move(h); }

MsgAnswer post(const MessageRequest& request)
{
    if (handler())
        return handler()(request);
    const QByteArray bytes = request.text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    return firstAnswer(request.buttons);
}

void inform(const QString& text, const QString& caption)
{
    post({MsgKind::Information, MsgButtons::Ok, caption, text});
}

void warn(const QString& text, const QString& caption) { post({MsgKind::Warning, MsgButtons::Ok, caption, text}); }

void error(const QString& text, const QString& caption) { post({MsgKind::Error, MsgButtons::Ok, caption, text}); }

MsgAnswer ask(const QString& text, MsgButtons buttons, const QString& caption)
{
    return post({MsgKind::Question, buttons, caption, text});
}

} // namespace MessagePort

RecordingMessagePort::RecordingMessagePort()
{
    MessagePort::setHandler([this](const MessageRequest& r) {
        m_requests.push_back(r);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return firstAnswer(r.buttons);
    });
}

RecordingMessagePort::~RecordingMessagePort() { MessagePort::setHandler({}); }

QStringList RecordingMessagePort::texts() const
{
    QStringList t;
    for (const MessageRequest& r : m_requests)
        t << r.text;
    return t;
}
