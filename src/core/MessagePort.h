#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Modal message boxes go through one port: the program shows a dialog,
// tests record the text and give the answer, the command line prints it.
enum class MsgKind { Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString caption;
    QString text;
};

namespace MessagePort {
using Handler = std::function<MsgAnswer(const MessageRequest&)>;

void setHandler(Handler handler); // empty: back to printing on stderr
MsgAnswer post(const MessageRequest& request);

void inform(const QString& text, const QString& caption = {});
void warn(const QString& text, const QString& caption = {});
void error(const QString& text, const QString& caption = {});
MsgAnswer ask(const QString& text, MsgButtons buttons = MsgButtons::YesNo, const QString& caption = {});
} // namespace MessagePort

// Records every message while it lives and answers questions from a queue
// (default: the first button's "yes"/"ok").
class RecordingMessagePort {
public:
    RecordingMessagePort();
    ~RecordingMessagePort();
    RecordingMessagePort(const RecordingMessagePort&) = delete;
    RecordingMessagePort& operator=(const RecordingMessagePort&) = delete;

    void setNextAnswer(MsgAnswer answer) { m_answers.push_back(answer); }
    const QList<MessageRequest>& requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    QList<MessageRequest> m_requests;
    QList<MsgAnswer> m_answers;
};
