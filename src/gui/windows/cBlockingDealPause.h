#pragma once

#include "table/cDealPause.h"

// Holds the table still for the pause: no click is handled until it ends
// (clicks wait their turn), but the window keeps repainting if it is
// uncovered meanwhile.
class cBlockingDealPause : public cDealPause {
public:
    void pause(int milliseconds) override;
};
