#pragma once

#include "cDecodedPicture.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Decodes the pictures the table is about to need on worker threads while
// its own thread builds the window, so start-up does not wait for each
// picture in turn. Only QImage is used off the caller's thread; turning an
// image into a pixmap stays with the caller.
class cPictureDecoder {
public:
    // Starts decoding `paths` with decodePicture(), in that order.
    cPictureDecoder(QStringList paths, qreal devicePixelRatio, int workers = defaultWorkers());
    // Pictures no worker has started are dropped; running ones are waited for.
    ~cPictureDecoder();
    cPictureDecoder(const cPictureDecoder&) = delete;
    cPictureDecoder& operator=(const cPictureDecoder&) = delete;

    // The picture at `path`, exactly as decodePicture() gives it. A picture
    // no worker has started yet is decoded here, and so is one that was not
    // asked for or was taken before; while a worker finishes the one wanted,
    // the caller decodes pictures still waiting rather than sit idle.
    cDecodedPicture take(const QString& path);
    // Whether a worker has decoded the picture at `path`, so take() returns
    // it at once; never waits for one.
    bool finished(const QString& path);

    // One worker fewer than there are processors: the caller's thread is busy
    // too. At least one.
    static int defaultWorkers();

private:
    enum class JobState { Waiting, Decoding, Done, Taken };
    struct cJob {
        QString path;
        JobState state = JobState::Waiting;
        cDecodedPicture picture;
    };

    void work();
    // Claims the first waiting picture and decodes it; false when none waits.
    // Called and returns with the lock held.
    bool decodeOne(std::unique_lock<std::mutex>& lock);

    const qreal m_ratio;
    std::mutex m_mutex;
    std::condition_variable m_decoded;
    std::vector<cJob> m_jobs;
    std::size_t m_firstWaiting = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
