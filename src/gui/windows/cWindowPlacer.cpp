#include "cWindowPlacer.h"

#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// What the player plays on: a window over any of these is in the way.
const char* const kPlayingControls[] = {"hand1_0", "hand1_1",     "hand1_2",
                                        "hand1_3", "hand1_4",     "cmdMaxBet",
                                        "cmdDeal", "cmdTakeDown", "cmdLetRide"};

// The window frame's border around the inside: the table's, as the best
// guess for a window the window system has not framed yet.
QMargins frameMargins(const QWidget* table) {
    const QRect frame = table->frameGeometry();
    const QRect inside = table->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

QRect availableAround(const QPoint& point, const QWidget* table) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = table ? table->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

cWindowPlacer::cWindowPlacer(QWidget* window, const QString& settingsFolder, const QString& name)
    : QObject(window), m_window(window), m_places(settingsFolder), m_name(name) {}

cWindowPlacer* cWindowPlacer::keep(QWidget* window, const QWidget* table,
                                   const QString& settingsFolder, const QString& name) {
    auto* placer = new cWindowPlacer(window, settingsFolder, name);
    placer->place(table);
    window->installEventFilter(placer);
    return placer;
}

cWindowPlacer::~cWindowPlacer() {
    save(); // the table closing takes its windows with it, unhidden
}

QRect cWindowPlacer::playingPart(const QWidget* table) {
    QRect part;
    for (const char* name : kPlayingControls)
        if (const auto* control = table->findChild<const QWidget*>(QLatin1String(name)))
            part |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    return part.isEmpty() ? table->frameGeometry() : part;
}

void cWindowPlacer::place(const QWidget* table) {
    const QMargins frame = frameMargins(table);
    const QSize grow(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize minimum =
        m_window->minimumSizeHint().expandedTo(m_window->minimumSize()).expandedTo({1, 1});
    QRect placed; // the frame
    if (const std::optional<QRect> kept = m_places.place(m_name)) {
        const QRect available = availableAround(kept->center(), table);
        // Where it was, but whole on a screen that is there now.
        const QSize size = (kept->size() + grow).boundedTo(available.size());
        placed = QRect(kept->topLeft(), size);
        placed.moveLeft(
            std::clamp(placed.left(), available.left(), available.right() + 1 - size.width()));
        placed.moveTop(
            std::clamp(placed.top(), available.top(), available.bottom() + 1 - size.height()));
    } else {
        const QSize preferred =
            m_window->testAttribute(Qt::WA_Resized) ? m_window->size() : m_window->sizeHint();
        const QRect tableFrame = table->frameGeometry();
        placed = placeBesideTable(tableFrame, playingPart(table), preferred + grow, minimum + grow,
                                  availableAround(tableFrame.center(), table));
    }
    m_window->resize((placed.size() - grow).expandedTo(minimum));
    m_window->move(placed.topLeft());
    remember();
    m_saved = m_current;
}

bool cWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            remember();
            break;
        case QEvent::Hide:
            remember(); // a move just made may not have sent its event yet
            save();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void cWindowPlacer::remember() {
    m_current = QRect(m_window->pos(), m_window->size());
}

void cWindowPlacer::save() {
    // Only what the player changed is written: opening a window writes nothing.
    if (m_current == m_saved || !m_current.isValid())
        return;
    if (m_places.setPlace(m_name, m_current))
        m_saved = m_current;
}
