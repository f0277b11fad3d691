#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Turns the signals that end a desktop program from outside (SIGTERM from the
// session or a service manager, SIGINT from the terminal's Ctrl+C, SIGHUP when
// the terminal or the session goes away) into a Qt signal on the thread that
// made this object, so the table can close the way its close box does instead
// of dying wherever it stood. Only one may exist at a time. After the first
// signal the default actions are back: a second one ends the process at once,
// should closing ever hang.
class cQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit cQuitSignals(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~cQuitSignals() override;
    cQuitSignals(const cQuitSignals&) = delete;
    cQuitSignals& operator=(const cQuitSignals&) = delete;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
