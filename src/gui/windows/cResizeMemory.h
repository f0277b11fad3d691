#pragma once

#include <QObject>
#include <QTimer>

// While the table is being resized, memory freed at one size (the window's
// buffer, the table's pictures at that size) is kept for the next instead of
// being given back and mapped afresh: a drag then reuses pages that are
// already in, where each step would otherwise wait on the system for new
// ones. Once the size has been still for a while, what is free is given
// back and the allocator's own rules hold again.
class cResizeMemory : public QObject {
    Q_OBJECT
public:
    explicit cResizeMemory(QObject* parent = nullptr);
    ~cResizeMemory() override;

    // At every change of size.
    void resized();
    bool holding() const { return m_holding; }

    static constexpr int kStillMs = 1000;

private:
    void letGo();

    QTimer m_still;
    bool m_holding = false;
};
