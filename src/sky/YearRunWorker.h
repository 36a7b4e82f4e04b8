#pragma once

// One whole-year computation at a time on a thread of its own, so that the clock and the
// windows keep running while a year is searched. The job gets a cancel flag and a progress
// callback; progress and the end reach receivers in the owner's thread queued (connect them
// with a receiver or context object there).

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

class YearRunWorker : public QObject {
    Q_OBJECT
public:
    using Progress = std::function<void(int done, int total)>;
    using Job = std::function<void(const std::atomic<bool>& cancel, const Progress& progress)>;

    explicit YearRunWorker(QObject* parent = nullptr);
    // Asks a running job to stop and waits for it: the job's captures outlive it.
    ~YearRunWorker() override;

    // Busy from start until finished has been delivered.
    bool busy() const { return m_thread != nullptr; }
    // Runs job on the worker thread; false, and nothing started, while one is busy.
    bool start(Job job);
    // Asks the running job to stop early; finished still comes.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }

signals:
    void progress(int done, int total);
    // The job has returned (after a cancel it may have stopped early).
    void finished(bool cancelled);

private:
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
};
