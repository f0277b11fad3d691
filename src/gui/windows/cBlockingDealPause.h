#pragma once

#include "table/cDealPause.h"

// Holds the table still for the pause: no click is handled until it ends
// (clicks wait their turn), but the window keeps repainting if it is
// uncovered meanwhile.
class cBlockingDealPause : public cDealPause {
public:
    void pause(int milliseconds) override;
    // The table is closing (a signal, the session's end): the pause under
    // way ends now and later ones take no time, so the deal's last cards do
    // not hold up the way out.
    void stop() { m_stopped = true; }

private:
    bool m_stopped = false;
};
