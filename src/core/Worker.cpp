#include "core/Worker.h"

#include <QEventLoop>
#include <QMetaObject>

void WorkControl::progress(int done, int total) const
{
    // Emitted on the job's thread; receivers in the Worker's thread get it queued.
    emit m_owner.progress(done, total);
}

void WorkControl::post(std::function<void()> call) const
{
    QMetaObject::invokeMethod(&m_owner, std::move(call), Qt::QueuedConnection);
}

Worker::Worker(QObject* parent) : QObject(parent) {}

Worker::~Worker()
{
    if (!m_thread)
        return;
    m_cancel.store(true);
    m_thread->wait();
    delete m_thread;
}

bool Worker::startRaw(std::function<void(const WorkControl&)> job, std::function<void()> done)
{
    if (m_thread)
        return false;
    m_cancel.store(false);
    m_done = std::move(done);
    m_thread = QThread::create([this, job = std::move(job)] { job(WorkControl(*this, m_cancel)); });
    // The thread's finished is emitted on the thread itself; the connection runs here.
    connect(m_thread, &QThread::finished, this, &Worker::jobEnded, Qt::QueuedConnection);
    m_thread->start(m_priority);
    return true;
}

void Worker::jobEnded()
{
    QThread* thread = m_thread;
    if (!thread)
        return;
    thread->wait();
    m_thread = nullptr;
    delete thread;
    // The done call may start the next job; take it first.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done();
    emit finished(m_cancel.load());
}

void Worker::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    // Deliver the queued end (and any progress before it) now.
    QEventLoop loop;
    connect(this, &Worker::finished, &loop, &QEventLoop::quit);
    if (m_thread)
        loop.exec();
}
