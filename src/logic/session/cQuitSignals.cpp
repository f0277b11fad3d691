#include "cQuitSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// The handler may do nothing but write to this pipe: the rest happens in the
// event loop. [0] is read, [1] written.
std::array<int, 2> g_pipe{-1, -1};
std::vector<int> g_signals;

extern "C" void onQuitSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal waiting to be read: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}
} // namespace

cQuitSignals::cQuitSignals(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
    Q_ASSERT(g_pipe[0] < 0);
    if (::pipe2(g_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe = {-1, -1};
        return; // the signals keep their default actions
    }
    m_notifier = new QSocketNotifier(qintptr(g_pipe[0]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &cQuitSignals::readSignal);
    g_signals.assign(signalNumbers.begin(), signalNumbers.end());
    for (const int signalNumber : g_signals)
        setHandler(signalNumber, onQuitSignal);
}

cQuitSignals::~cQuitSignals() {
    for (const int signalNumber : g_signals)
        setHandler(signalNumber, SIG_DFL);
    g_signals.clear();
    delete m_notifier;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void cQuitSignals::readSignal() {
    unsigned char byte = 0;
    ssize_t n = -1;
    do {
        n = ::read(g_pipe[0], &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1)
        return;
    for (const int signalNumber : g_signals)
        setHandler(signalNumber, SIG_DFL);
    emit quitRequested(int(byte));
}
