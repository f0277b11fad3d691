#pragma once

#include "cAudioRequests.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct pa_context;
struct pa_mainloop;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_time_event;
class cPlaybackState;

// Plays through the sound server's own client library on a thread of its
// own, which runs the library's plain (not threaded) main loop: every call
// into the library and every callback out of it happens on that thread, so
// no thread of the library can ever call into an object of ours that is
// being torn down. Other threads only queue requests and wake the loop;
// nothing on the loop blocks, so deleting the engine ends its thread at
// once, whatever the server does.
//
// A stream is open only while a sound plays: an idle table keeps no stream,
// no timer and no wake-up. The connection stays open between sounds and is
// made again when the server has gone.
class cAudioEngine final : public cAudioRequests {
public:
    explicit cAudioEngine(std::shared_ptr<cPlaybackState> state);
    ~cAudioEngine() override;

    void requestPlay(quint64 generation, cWaveFile wave) override;
    void requestStop(quint64 generation) override;

private:
    struct cRequest {
        quint64 generation = 0;
        std::optional<cWaveFile> wave; // none: stop
    };

    void post(cRequest request);
    void run();
    bool takeRequests(); // false once the engine is being deleted
    bool requestsWaiting();

    // The audio thread's own, as is everything below m_requests.
    void start(quint64 generation, cWaveFile wave);
    void stopUpTo(quint64 generation);
    void connectToServer();
    void connectionChanged();
    void giveUpConnecting();
    void disconnectFromServer();
    void openStream();
    void streamChanged();
    void write(size_t writable);
    void drained();
    void askForTiming();
    void timingArrived();
    void end();
    void closeStream();
    pa_mainloop_api* api() const;

    static void onConnectionChanged(pa_context* context, void* engine);
    static void onConnectDeadline(pa_mainloop_api* api, pa_time_event* event,
                                  const struct timeval* time, void* engine);
    static void onStreamChanged(pa_stream* stream, void* engine);
    static void onWritable(pa_stream* stream, size_t bytes, void* engine);
    static void onDrained(pa_stream* stream, int success, void* engine);
    static void onTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* time,
                        void* engine);
    static void onTiming(pa_stream* stream, int success, void* engine);

    const std::shared_ptr<cPlaybackState> m_state;
    pa_mainloop* const m_mainloop; // null when the library could not make one
    std::mutex m_requestsMutex;
    std::deque<cRequest> m_requests;
    bool m_quitting = false;
    bool m_looping = false; // requests are taken; when not, a sound ends at once

    pa_context* m_context = nullptr;
    pa_time_event* m_connectDeadline = nullptr;
    bool m_warnedOfSilence = false;
    std::optional<cWaveFile> m_sound; // waiting for the connection, or playing
    quint64 m_generation = 0;
    qsizetype m_soundBytes = 0; // whole frames only
    qsizetype m_written = 0;
    quint64 m_lengthUs = 0;
    quint64 m_playedUs = 0;
    bool m_drained = false;   // the server has the whole sound
    bool m_finishing = false; // and the timer is set for its end
    pa_stream* m_stream = nullptr;
    pa_operation* m_drain = nullptr;
    pa_operation* m_timing = nullptr;
    pa_time_event* m_timer = nullptr;

    std::thread m_thread; // last: starts once the rest is ready
};
