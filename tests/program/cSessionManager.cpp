/*
 * A minimal X session manager speaking XSMP over libICE, run for one test. The constructor
 * registers the protocol, opens listeners and records their network address, then starts a thread
 * that accepts and serves clients in run(). The thread and the test's calls share one cState: the
 * flags read across threads are atomics, while plain fields are touched only by the thread.
 * endSession asks run() to send a logout-style SaveYourself to the registered client. Once the
 * client reports the save done, run() sends Die.
 */
#include "cSessionManager.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <poll.h>
#include <vector>

// Kept behind a pointer whose address is handed to SMlib as each callback's data.
struct cSessionManager::cState {
    // stop, registered, endRequested and saveDone are written on one thread and read on the other.
    std::atomic<bool> stop{false};
    std::atomic<bool> registered{false};
    std::atomic<bool> endRequested{false};
    std::atomic<bool> saveDone{false};
    // saveSent and dieSent make SaveYourself and Die go out once each.
    bool saveSent = false;
    bool dieSent = false;
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    std::vector<IceConn> connections;
    // The most recently registered client; cleared when that connection closes.
    SmsConn client = nullptr;
};

namespace {
using cState = cSessionManager::cState;

// A client that goes away is an error for the protocol, and libICE's
// default then ends the whole process: here it only closes that connection.
void keepGoing(IceConn) {}

Bool anyHost(char*) {
    return True; // a private manager for one test: every local client may talk to it
}

// SmsGenerateClientID returns memory from malloc, so it is released with free once the reply has
// been sent.
Status registerClient(SmsConn connection, SmPointer data, char*) {
    auto* state = static_cast<cState*>(data);
    char* id = SmsGenerateClientID(connection);
    const Status replied = SmsRegisterClientReply(connection, id);
    std::free(id);
    state->client = connection;
    state->registered = true;
    return replied;
}

// The success flag is ignored; any SaveYourselfDone counts.
void saveYourselfDone(SmsConn, SmPointer data, Bool) {
    static_cast<cState*>(data)->saveDone = true;
}

void closeConnection(SmsConn connection, SmPointer data, int count, char** reasons) {
    auto* state = static_cast<cState*>(data);
    // The callback owns the reasons and must free them; SmsCleanUp then releases the connection's
    // SMlib state.
    SmFreeReasons(count, reasons);
    if (state->client == connection)
        state->client = nullptr;
    SmsCleanUp(connection);
}

// Requests the program may make that this manager does not act on.
void ignoreInteract(SmsConn, SmPointer, int) {}
void ignoreInteractDone(SmsConn, SmPointer, Bool) {}
void ignoreSaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Granting phase 2 at once lets a client that asks for it finish its save.
void ignorePhase2(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}
// Ownership of the properties passes to this callback, so they are freed here.
void ignoreSetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}
void ignoreDeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}
void ignoreGetProperties(SmsConn connection, SmPointer) {
    // Replies with an empty property list.
    SmsReturnProperties(connection, 0, nullptr);
}

// Called by SMlib for each new client. It enables every callback listed in the mask and gives each
// one the shared state; returning 1 accepts the client.
Status newClient(SmsConn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {ignoreInteract, data};
    callbacks->interact_done = {ignoreInteractDone, data};
    callbacks->save_yourself_request = {ignoreSaveRequest, data};
    callbacks->save_yourself_phase2_request = {ignorePhase2, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {ignoreSetProperties, data};
    callbacks->delete_properties = {ignoreDeleteProperties, data};
    callbacks->get_properties = {ignoreGetProperties, data};
    return 1;
}
} // namespace

cSessionManager::cSessionManager() : m_state(std::make_unique<cState>()) {
    char error[256] = {};
    // Set before any connection exists, so no I/O error ever reaches libICE's default handler.
    IceSetIOErrorHandler(keepGoing);
    // anyHost serves as the host-based authentication procedure for the protocol.
    if (!SmsInitialize("lir-test", "1.0", newClient, m_state.get(), anyHost, sizeof error, error)) {
        m_error = QStringLiteral("SmsInitialize: ") + QString::fromLocal8Bit(error);
        return;
    }
    if (!IceListenForConnections(&m_state->listenCount, &m_state->listeners, sizeof error,
                                 error)) {
        m_error = QStringLiteral("IceListenForConnections: ") + QString::fromLocal8Bit(error);
        return;
    }
    // Each listener also falls back to anyHost, so local clients without authentication data are
    // admitted.
    for (int i = 0; i < m_state->listenCount; ++i)
        IceSetHostBasedAuthProc(m_state->listeners[i], anyHost);
    // The comma-separated address list clients connect to, in the form the SESSION_MANAGER
    // variable carries; the library allocates it, and it is freed after copying.
    char* ids = IceComposeNetworkIdList(m_state->listenCount, m_state->listeners);
    m_address = QString::fromLocal8Bit(ids);
    std::free(ids);
    // The thread starts last, so run() sees listeners that are fully set up.
    m_thread = std::thread([this] { run(); });
}

cSessionManager::~cSessionManager() {
    // The thread is joined before the connections close, so it never uses one while it is being
    // closed.
    m_state->stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (IceConn connection : m_state->connections)
        IceCloseConnection(connection);
    if (m_state->listeners)
        IceFreeListenObjs(m_state->listenCount, m_state->listeners);
}

void cSessionManager::run() {
    cState& state = *m_state;
    while (!state.stop) {
        // Rebuilt every round: listeners first, then connections in order, so index listenCount +
        // c maps back to connection c. The 20 ms poll timeout lets stop be noticed quickly.
        std::vector<pollfd> fds;
        for (int i = 0; i < state.listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(state.listeners[i]), POLLIN, 0});
        for (IceConn connection : state.connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        ::poll(fds.data(), fds.size(), 20);
        for (int i = 0; i < state.listenCount; ++i) {
            if (!(fds[std::size_t(i)].revents & POLLIN))
                continue;
            IceAcceptStatus accepted;
            IceConn connection = IceAcceptConnection(state.listeners[i], &accepted);
            if (!connection)
                continue;
            // The connection's own handshake, before the protocol's.
            IceConnectStatus status = IceConnectPending;
            // Processes messages on this connection until the ICE handshake is accepted or
            // rejected, or an I/O error ends it.
            while (status == IceConnectPending) {
                if (IceProcessMessages(connection, nullptr, nullptr) ==
                    IceProcessMessagesIOError)
                    break;
                status = IceConnectionStatus(connection);
            }
            if (status == IceConnectAccepted)
                state.connections.push_back(connection);
            else
                IceCloseConnection(connection);
        }
        for (std::size_t c = 0; c < state.connections.size();) {
            const std::size_t at = std::size_t(state.listenCount) + c;
            // Connections accepted during this round have no poll entry yet; the size check leaves
            // them for the next round.
            if (at < fds.size() && (fds[at].revents & (POLLIN | POLLHUP)) &&
                IceProcessMessages(state.connections[c], nullptr, nullptr) ==
                    IceProcessMessagesIOError) {
                IceCloseConnection(state.connections[c]);
                // Erased in place, so c is not advanced.
                state.connections.erase(state.connections.begin() + std::ptrdiff_t(c));
                continue;
            }
            ++c;
        }
        if (state.client && state.endRequested && !state.saveSent) {
            // What a desktop's logout sends: save for a shutdown, no dialogs.
            SmsSaveYourself(state.client, SmSaveGlobal, True, SmInteractStyleNone, False);
            state.saveSent = true;
        }
        // Die follows only after the client has reported its save done.
        if (state.client && state.saveDone && !state.dieSent) {
            SmsDie(state.client);
            state.dieSent = true;
        }
    }
}

bool cSessionManager::waitForClient(int guardMs) const {
    const QDeadlineTimer guard(guardMs);
    // Polls every 10 ms until a client registers or the guard runs out.
    while (!m_state->registered && !guard.hasExpired())
        QThread::msleep(10);
    return m_state->registered;
}

bool cSessionManager::endSession(int guardMs) {
    // The flag only tells run() to act; this waits for the client's SaveYourselfDone, not for the
    // client to exit.
    m_state->endRequested = true;
    const QDeadlineTimer guard(guardMs);
    while (!m_state->saveDone && !guard.hasExpired())
        QThread::msleep(10);
    return m_state->saveDone;
}
