/*
 * reset() keeps errno across the close it does and never closes the descriptor it is given;
 * close() reports success when nothing was held.
 */
#include "PosixFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

void cFileDescriptor::reset(int fd) {
    if (m_fd >= 0 && m_fd != fd) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
    }
    m_fd = fd;
}

bool cFileDescriptor::close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

QString errnoText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}
