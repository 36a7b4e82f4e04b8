/*
 * Runs one job at a time on its own QThread; m_thread marks the worker busy from start until the
 * thread's finished handler clears it.
 */
#include "sky/YearRunWorker.h"

#include <QThread>

YearRunWorker::YearRunWorker(QObject* parent) : QObject(parent) {}

YearRunWorker::~YearRunWorker()
{
    if (!m_thread)
        return;
    m_cancel.store(true);
    m_thread->wait();
    delete m_thread;
}

bool YearRunWorker::start(Job job)
{
    if (m_thread)
        return false;
    m_cancel.store(false);
    m_thread = QThread::create([this, job = std::move(job)] {
        // Emitted from the worker; the owner's connections receive it queued.
        job(m_cancel, [this](int done, int total) { emit progress(done, total); });
    });
    connect(m_thread, &QThread::finished, this, [this] {
        QThread* thread = m_thread;
        // Cleared before the signal goes out, so a receiver of finished can call start again at
        // once.
        m_thread = nullptr;
        thread->wait();
        thread->deleteLater();
        emit finished(m_cancel.load());
    });
    m_thread->start();
    return true;
}
