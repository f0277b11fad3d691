/*
 * Runs a small pool of threads that decode a fixed list of pictures in order, while take() lets
 * the caller collect any one of them. Every job lives in m_jobs under m_mutex. A job goes from
 * Waiting to Decoding, Done and Taken, or straight from Waiting to Taken when the caller gets to
 * it first. Workers and take() both claim work through decodeOne(), and m_decoded wakes take()
 * when a worker finishes a picture.
 */
#include "cPictureDecoder.h"

#include "PictureLoader.h"

#include <QThread>
#include <algorithm>

namespace {
// More would only wait for each other on a small machine and cost a thread
// stack each; the table needs fewer than a hundred small pictures.
constexpr int kMaxWorkers = 3;
} // namespace

int cPictureDecoder::defaultWorkers() {
    // For example, 8 processors give 3 workers and 1 processor gives 1.
    return std::clamp(QThread::idealThreadCount() - 1, 1, kMaxWorkers);
}

cPictureDecoder::cPictureDecoder(QStringList paths, qreal devicePixelRatio, int workers)
    : m_ratio(devicePixelRatio) {
    m_jobs.reserve(std::size_t(paths.size()));
    for (QString& path : paths)
        m_jobs.push_back({std::move(path), JobState::Waiting, {}});
    // No more workers are started than there are pictures. m_jobs is complete before any thread
    // starts and is never resized, so the job references decodeOne() holds stay valid.
    for (int i = 0; i < workers && i < int(m_jobs.size()); ++i)
        m_workers.emplace_back([this] { work(); });
}

cPictureDecoder::~cPictureDecoder() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    for (std::thread& worker : m_workers)
        worker.join();
}

bool cPictureDecoder::decodeOne(std::unique_lock<std::mutex>& lock) {
    // The cursor only moves forward, since no job ever returns to Waiting.
    while (m_firstWaiting < m_jobs.size() && m_jobs[m_firstWaiting].state != JobState::Waiting)
        ++m_firstWaiting;
    if (m_stopping || m_firstWaiting == m_jobs.size())
        return false;
    cJob& job = m_jobs[m_firstWaiting];
    job.state = JobState::Decoding;
    // The decode runs unlocked, so other workers and take() can go on meanwhile.
    lock.unlock();
    cDecodedPicture picture = decodePicture(job.path, m_ratio);
    lock.lock();
    job.picture = std::move(picture);
    job.state = JobState::Done;
    m_decoded.notify_all();
    return true;
}

void cPictureDecoder::work() {
    std::unique_lock lock(m_mutex);
    while (decodeOne(lock)) {
    }
}

bool cPictureDecoder::finished(const QString& path) {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_jobs.begin(), m_jobs.end(), [&](const cJob& job) {
        return job.path == path && job.state == JobState::Done;
    });
}

cDecodedPicture cPictureDecoder::take(const QString& path) {
    std::unique_lock lock(m_mutex);
    const auto job =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&](const cJob& j) { return j.path == path; });
    // A path that was not asked for, or was taken already, is decoded again on the caller's thread
    // and not stored.
    if (job == m_jobs.end() || job->state == JobState::Taken) {
        lock.unlock();
        return decodePicture(path, m_ratio);
    }
    if (job->state == JobState::Waiting) {
        job->state = JobState::Taken;
        lock.unlock();
        return decodePicture(path, m_ratio);
    }
    // While the wanted picture is still decoding, the caller decodes other waiting pictures. It
    // sleeps only once none is waiting.
    while (job->state == JobState::Decoding) {
        if (!decodeOne(lock))
            m_decoded.wait(lock, [&] { return job->state != JobState::Decoding; });
    }
    job->state = JobState::Taken;
    return std::move(job->picture);
}
