#pragma once

#include <QString>

// The game's files are handled with POSIX calls where it matters what sits
// at a path and why a call failed; these two keep that handling alike.

// Holds an open file descriptor and closes it on every way out, keeping the
// errno of whatever failed before the close.
class cFileDescriptor {
public:
    cFileDescriptor() = default;
    explicit cFileDescriptor(int fd) : m_fd(fd) {}
    ~cFileDescriptor() { reset(); }
    cFileDescriptor(const cFileDescriptor&) = delete;
    cFileDescriptor& operator=(const cFileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes the one held, if any, and holds fd instead.
    void reset(int fd = -1);
    // Hands the descriptor over, open, to the caller; holds none after.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes it now; false, with errno set, when the close itself failed
    // (on some file systems, the first word of a failed write).
    bool close();

private:
    int m_fd = -1;
};

// The system's words for an errno value, in the player's language.
QString errnoText(int errorNumber);
