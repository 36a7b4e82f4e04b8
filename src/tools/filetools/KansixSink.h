#pragma once

#include <QString>
#include <QStringList>

// Where a run of the file tools puts what it has to say. The window sends
// each kind to its own window; the command line and the tests record them.
class KansixSink {
public:
    virtual ~KansixSink() = default;
    // The output window: shown and emptied, then a line added.
    virtual void clearOutput() = 0;
    virtual void outputLine(const QString& line) = 0;
    // The processed-folders window of a subfolder walk.
    virtual void clearFolderLog() = 0;
    virtual void folderLine(const QString& line) = 0;
    // The timed message window.
    virtual void notice(const QString& text) = 0;
    // A message the user must acknowledge; error marks a failure that
    // stopped the run.
    virtual void message(const QString& text, bool error = false) = 0;
    // A file the run left alone so as not to change what lies outside the
    // folder, or could not reach by its name: a line for the output window.
    virtual void skipped(const QString& line) = 0;
};

// Keeps everything, in order, for the command line and the tests.
class RecordingSink : public KansixSink {
public:
    void clearOutput() override
    {
        output.clear();
        ++outputClears;
    }
    void outputLine(const QString& line) override { output << line; }
    void clearFolderLog() override { folderLog.clear(); }
    void folderLine(const QString& line) override { folderLog << line; }
    void notice(const QString& text) override { notices << text; }
    void message(const QString& text, bool error = false) override { (error ? errors : messages) << text; }
    void skipped(const QString& line) override { skips << line; }

    QStringList output;
    int outputClears = 0;
    QStringList folderLog;
    QStringList notices;
    QStringList messages;
    QStringList errors;
    QStringList skips;
};
