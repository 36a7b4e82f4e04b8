#pragma once

// The one way long work leaves the GUI thread: a network transfer, a year's search, a folder
// walk. A Worker runs one job at a time on a thread of its own; the job polls a cancel flag,
// reports progress, and its result comes back to the Worker's thread as a queued call, so a
// window never waits and no worker ever touches a widget.
//
//     worker.start([in](const WorkControl& work) { return Compute(in, work); },
//                  [this](Result r) { show(r); });
//
// Destroying the Worker cancels a running job and waits for it, so whatever the job
// captured by reference outlives it; a done call still queued is then dropped.

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class Worker;

// What a running job sees of its Worker.
class WorkControl {
public:
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // Emits Worker::progress, queued to the Worker's thread.
    void progress(int done, int total) const;
    // Runs call on the Worker's thread, queued; dropped if the Worker is gone by then.
    void post(std::function<void()> call) const;

private:
    friend class Worker;
    WorkControl(Worker& owner, const std::atomic<bool>& cancel) : m_owner(owner), m_cancel(cancel) {}
    Worker& m_owner;
    const std::atomic<bool>& m_cancel;
};

class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(QObject* parent = nullptr);
    ~Worker() override;

    // Busy from start until finished has been delivered.
    bool busy() const { return m_thread != nullptr; }
    // Asks the running job to stop early; done and finished still come.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }
    // Blocks until the running job has returned and its done call has run (tests, shutdown).
    void wait();
    void setPriority(QThread::Priority priority) { m_priority = priority; }

    // Runs job(const WorkControl&) off this thread, then done(result) here, queued; done gets
    // no argument when the job returns void. False, and nothing started, while busy.
    template <class Job, class Done> bool start(Job job, Done done)
    {
        using Result = std::invoke_result_t<Job&, const WorkControl&>;
        if constexpr (std::is_void_v<Result>) {
            return startRaw([job = std::move(job)](const WorkControl& work) mutable { job(work); },
                            std::function<void()>(std::move(done)));
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            return startRaw(
                [job = std::move(job), result](const WorkControl& work) mutable { result->emplace(job(work)); },
                [done = std::move(done), result]() mutable { done(std::move(**result)); });
        }
    }
    template <class Job> bool start(Job job)
    {
        return start(std::move(job), [] {});
    }

signals:
    void progress(int done, int total);
    // The job has returned and its done call has run; cancelled if cancel() was asked.
    void finished(bool cancelled);

private:
    friend class WorkControl;
    bool startRaw(std::function<void(const WorkControl&)> job, std::function<void()> done);
    void jobEnded();

    QThread* m_thread = nullptr;
    std::function<void()> m_done;
    std::atomic<bool> m_cancel{false};
    QThread::Priority m_priority = QThread::InheritPriority;
};
