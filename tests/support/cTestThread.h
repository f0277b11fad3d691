#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs a test's body on a thread of its own, so the test can wait for it
// with a limit and fail instead of hanging. Built on the standard library,
// whose hand-offs ThreadSanitizer sees: once waitFor() is true, whatever the
// body wrote is the test's to read. The destructor waits for the body.
class cTestThread {
public:
    explicit cTestThread(std::function<void()> body)
        : m_thread([this, body = std::move(body)] {
              body();
              std::lock_guard lock(m_mutex);
              m_done = true;
              m_ended.notify_all();
          }) {}
    ~cTestThread() { m_thread.join(); }
    cTestThread(const cTestThread&) = delete;
    cTestThread& operator=(const cTestThread&) = delete;

    bool waitFor(int milliseconds) {
        std::unique_lock lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return m_done; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread; // last: starts once the rest is ready
};
