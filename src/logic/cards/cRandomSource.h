#pragma once

#include <QtGlobal>

// Where the deal, the settlement's sound draw and the sound counters get their
// numbers. Injected everywhere so tests can script exact draws.
class cRandomSource {
public:
    virtual ~cRandomSource() = default;
    // A uniform integer from 0 to upper inclusive; upper must be 0 or more.
    virtual qint16 getRandomNumber(qint16 upper) = 0;
};
