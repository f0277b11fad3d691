#include "cAudioEngine.h"

#include "cPlaybackState.h"

#include <QtGlobal>
#include <algorithm>
#include <pthread.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <utility>

namespace {
// How long a server may take to accept the connection. One that has not by
// then is taken for stalled: the sound is given up, and the next sound tries
// again. Shorter than the wait cServerSoundOutput allows a silent sound.
constexpr pa_usec_t kConnectUs = 2'000'000;
// What the stream keeps queued on the server: enough that a loaded machine
// does not starve it, little enough that the server's sink need not run far
// behind for it.
constexpr pa_usec_t kQueueUs = 200'000;
// The server's clock is asked while a sound plays only: often enough near
// the end to close the stream promptly, seldom while far from it.
constexpr pa_usec_t kMinCheckUs = 10'000;
constexpr pa_usec_t kMaxCheckUs = 100'000;

// Frees a library object and forgets it.
void release(pa_operation*& operation) {
    if (operation) {
        pa_operation_cancel(operation);
        pa_operation_unref(operation);
        operation = nullptr;
    }
}
} // namespace

cAudioEngine::cAudioEngine(std::shared_ptr<cPlaybackState> state)
    : m_state(std::move(state)), m_mainloop(pa_mainloop_new()) {
    if (!m_mainloop)
        return; // every sound ends at once
    m_looping = true;
    m_thread = std::thread(&cAudioEngine::run, this);
}

cAudioEngine::~cAudioEngine() {
    {
        std::lock_guard lock(m_requestsMutex);
        m_quitting = true;
    }
    if (m_thread.joinable()) {
        pa_mainloop_wakeup(m_mainloop);
        m_thread.join();
    }
    if (m_mainloop)
        pa_mainloop_free(m_mainloop);
}

void cAudioEngine::requestPlay(quint64 generation, cWaveFile wave) {
    post({generation, std::move(wave)});
}

void cAudioEngine::requestStop(quint64 generation) {
    post({generation, std::nullopt});
}

void cAudioEngine::post(cRequest request) {
    {
        std::lock_guard lock(m_requestsMutex);
        if (!m_looping) {
            if (request.wave)
                m_state->ended(request.generation); // nothing will ever play it
            return;
        }
        m_requests.push_back(std::move(request));
    }
    // Interrupts the loop's wait, or, when it is not waiting yet, keeps it
    // from starting to (see run()).
    pa_mainloop_wakeup(m_mainloop);
}

void cAudioEngine::run() {
    pthread_setname_np(pthread_self(), "audio");
    while (takeRequests()) {
        // Preparing to wait clears any wake-up already sent, so a request
        // that came after takeRequests() must not be left for the wait.
        bool failed = pa_mainloop_prepare(m_mainloop, -1) < 0;
        if (!failed && requestsWaiting())
            pa_mainloop_wakeup(m_mainloop);
        failed = failed || pa_mainloop_poll(m_mainloop) < 0 || pa_mainloop_dispatch(m_mainloop) < 0;
        if (failed) {
            // The loop can no longer wait: from now on sounds end at once.
            qWarning("No sound: the audio thread's main loop failed");
            std::lock_guard lock(m_requestsMutex);
            m_looping = false;
            m_requests.clear();
            break;
        }
    }
    if (m_sound)
        end();
    disconnectFromServer();
}

bool cAudioEngine::requestsWaiting() {
    std::lock_guard lock(m_requestsMutex);
    return m_quitting || !m_requests.empty();
}

bool cAudioEngine::takeRequests() {
    std::deque<cRequest> requests;
    {
        std::lock_guard lock(m_requestsMutex);
        if (m_quitting)
            return false;
        requests.swap(m_requests);
    }
    for (cRequest& request : requests) {
        if (request.wave)
            start(request.generation, std::move(*request.wave));
        else
            stopUpTo(request.generation);
    }
    return true;
}

void cAudioEngine::start(quint64 generation, cWaveFile wave) {
    if (!m_state->isCurrent(generation))
        return;    // a newer sound or a stop came while this one waited its turn
    closeStream(); // an older sound: it was taken over
    const qsizetype frameBytes = 2 * qsizetype(wave.channels);
    m_generation = generation;
    m_soundBytes = wave.frameCount() * frameBytes;
    m_lengthUs = quint64(wave.frameCount()) * 1'000'000 / quint64(wave.sampleRate);
    m_written = 0;
    m_playedUs = 0;
    m_drained = false;
    m_finishing = false;
    m_sound = std::move(wave);
    if (!m_context)
        connectToServer();
    if (!m_context) {
        if (m_sound)
            end(); // no server to play it on
        return;
    }
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
        openStream();
    // Otherwise the stream opens once the connection is ready.
}

void cAudioEngine::stopUpTo(quint64 generation) {
    if (m_generation > generation)
        return;
    closeStream();
    m_sound.reset();
}

pa_mainloop_api* cAudioEngine::api() const {
    return pa_mainloop_get_api(m_mainloop);
}

void cAudioEngine::connectToServer() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Vorlax Let-It-Ride");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "org.vorlax.LetItRide");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "vorlax-let-it-ride");
    m_context = pa_context_new_with_proplist(api(), nullptr, properties);
    pa_proplist_free(properties);
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &cAudioEngine::onConnectionChanged, this);
    // Never starts a server of its own: the desktop's, or none.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnectFromServer(); // when the failure has not done so already
        return;
    }
    if (m_context && pa_context_get_state(m_context) != PA_CONTEXT_READY)
        m_connectDeadline = pa_context_rttime_new(m_context, pa_rtclock_now() + kConnectUs,
                                                  &cAudioEngine::onConnectDeadline, this);
}

void cAudioEngine::connectionChanged() {
    switch (pa_context_get_state(m_context)) {
    case PA_CONTEXT_READY:
        if (m_connectDeadline) {
            api()->time_free(m_connectDeadline);
            m_connectDeadline = nullptr;
        }
        if (m_sound && !m_stream)
            openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // No server, or it went away: the sound playing on it is over.
        disconnectFromServer();
        if (m_sound)
            end();
        break;
    default:
        break;
    }
}

void cAudioEngine::giveUpConnecting() {
    if (!m_warnedOfSilence)
        qWarning("The sound server does not answer; sounds are given up until it does.");
    m_warnedOfSilence = true;
    disconnectFromServer();
    if (m_sound)
        end();
}

void cAudioEngine::disconnectFromServer() {
    closeStream();
    if (m_connectDeadline) {
        api()->time_free(m_connectDeadline);
        m_connectDeadline = nullptr;
    }
    if (!m_context)
        return;
    // Forgotten first: the library may report the disconnection back.
    pa_context* const context = std::exchange(m_context, nullptr);
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void cAudioEngine::openStream() {
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(m_sound->sampleRate),
                                uint8_t(m_sound->channels)};
    if (!pa_sample_spec_valid(&format)) {
        end();
        return;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    m_stream = pa_stream_new_with_proplist(m_context, "sound", &format, nullptr, properties);
    pa_proplist_free(properties);
    if (!m_stream) {
        end();
        return;
    }
    pa_stream_set_state_callback(m_stream, &cAudioEngine::onStreamChanged, this);
    pa_stream_set_write_callback(m_stream, &cAudioEngine::onWritable, this);
    pa_buffer_attr queue{};
    queue.maxlength = uint32_t(-1);
    queue.tlength = uint32_t(pa_usec_to_bytes(kQueueUs, &format));
    queue.prebuf = uint32_t(-1);
    queue.minreq = uint32_t(-1);
    queue.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &queue, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0)
        end();
}

void cAudioEngine::streamChanged() {
    switch (pa_stream_get_state(m_stream)) {
    case PA_STREAM_READY:
        m_timer = pa_context_rttime_new(m_context, pa_rtclock_now() + kMinCheckUs,
                                        &cAudioEngine::onTimer, this);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        end();
        break;
    default:
        break;
    }
}

void cAudioEngine::write(size_t writable) {
    const qsizetype frameBytes = 2 * qsizetype(m_sound->channels);
    qsizetype bytes = std::min(qsizetype(writable), m_soundBytes - m_written);
    bytes -= bytes % frameBytes;
    if (bytes > 0) {
        // Copied by the library, so the sound may go before the server
        // has it.
        if (pa_stream_write(m_stream, m_sound->samples.constData() + m_written, size_t(bytes),
                            nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            end();
            return;
        }
        m_written += bytes;
    }
    if (m_written == m_soundBytes && !m_drain && !m_drained) {
        // Also starts a sound shorter than what the stream waits for
        // before it starts.
        m_drain = pa_stream_drain(m_stream, &cAudioEngine::onDrained, this);
        m_drained = !m_drain;
    }
}

void cAudioEngine::drained() {
    m_drained = true; // the server has it all: its clock tells when it is heard
    askForTiming();
}

void cAudioEngine::askForTiming() {
    if (m_timing)
        return;
    m_timing = pa_stream_update_timing_info(m_stream, &cAudioEngine::onTiming, this);
    if (!m_timing)
        end();
}

void cAudioEngine::timingArrived() {
    // The time of the sample the server's output plays now, from the
    // server's latest report alone: never ahead of what has been heard.
    pa_usec_t played = 0;
    if (pa_stream_get_time(m_stream, &played) == 0 && played > m_playedUs) {
        m_playedUs = played;
        m_state->progressed(m_generation);
    }
    const pa_usec_t left = m_lengthUs > m_playedUs ? m_lengthUs - m_playedUs : 0;
    if (m_drained && left == 0) {
        end();
        return;
    }
    // Once the server has it all, the rest is in its output's buffer, which
    // plays out in real time: the sound ends when that time has passed.
    m_finishing = m_drained;
    const pa_usec_t next =
        pa_rtclock_now() + (m_finishing ? left : std::clamp(left, kMinCheckUs, kMaxCheckUs));
    if (m_timer)
        pa_context_rttime_restart(m_context, m_timer, next);
    else
        m_timer = pa_context_rttime_new(m_context, next, &cAudioEngine::onTimer, this);
}

void cAudioEngine::end() {
    closeStream();
    m_sound.reset();
    m_state->ended(m_generation);
}

void cAudioEngine::closeStream() {
    if (m_timer) {
        api()->time_free(m_timer);
        m_timer = nullptr;
    }
    release(m_drain);
    release(m_timing);
    if (!m_stream)
        return;
    // Forgotten first: closing reports back through the callbacks.
    pa_stream* const stream = std::exchange(m_stream, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void cAudioEngine::onConnectionChanged(pa_context* /*context*/, void* engine) {
    static_cast<cAudioEngine*>(engine)->connectionChanged();
}

void cAudioEngine::onConnectDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                     void* engine) {
    static_cast<cAudioEngine*>(engine)->giveUpConnecting();
}

void cAudioEngine::onStreamChanged(pa_stream* /*stream*/, void* engine) {
    static_cast<cAudioEngine*>(engine)->streamChanged();
}

void cAudioEngine::onWritable(pa_stream* /*stream*/, size_t bytes, void* engine) {
    static_cast<cAudioEngine*>(engine)->write(bytes);
}

void cAudioEngine::onDrained(pa_stream* /*stream*/, int /*success*/, void* engine) {
    auto* const self = static_cast<cAudioEngine*>(engine);
    pa_operation_unref(std::exchange(self->m_drain, nullptr)); // done, and not to be cancelled
    self->drained();
}

void cAudioEngine::onTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* engine) {
    auto* const self = static_cast<cAudioEngine*>(engine);
    if (self->m_finishing)
        self->end();
    else
        self->askForTiming();
}

void cAudioEngine::onTiming(pa_stream* /*stream*/, int /*success*/, void* engine) {
    auto* const self = static_cast<cAudioEngine*>(engine);
    pa_operation_unref(std::exchange(self->m_timing, nullptr));
    self->timingArrived();
}
