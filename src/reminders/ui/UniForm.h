// The scratch window: a hidden text buffer that the reminder editor can show.
#pragma once

#include <QWidget>

class QPlainTextEdit;

// The hidden scratch window: a text buffer that the editor can show.
class TUniForm : public QWidget {
    Q_OBJECT
public:
    explicit TUniForm(QWidget* parent = nullptr);
    QPlainTextEdit* memo() const { return Memo1; }
    void setLines(const QStringList& lines);
    QStringList lines() const;

private:
    QPlainTextEdit* Memo1 = nullptr;
};
