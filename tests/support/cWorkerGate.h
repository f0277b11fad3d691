#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds a worker thread at a step of its work until the test lets it go:
// step() runs on the worker (cHistoryTally's step hook), and blocks there
// from the step given to holdAt() until release(). On the standard library,
// so that ThreadSanitizer sees the hand-offs.
class cWorkerGate {
public:
    void holdAt(int step) {
        std::lock_guard lock(m_mutex);
        m_holdAt = step;
        m_released = false;
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // On the worker.
    void step(int step) {
        std::unique_lock lock(m_mutex);
        if (m_released || step < m_holdAt)
            return;
        m_heldAt = step;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    // Waits until the worker is held; false after the limit.
    bool waitHeld(int milliseconds) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return m_heldAt >= 0; });
    }
    int heldAt() {
        std::lock_guard lock(m_mutex);
        return m_heldAt;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_holdAt = 1 << 30;
    int m_heldAt = -1;
    bool m_released = true;
};
