#pragma once

// The pause after each dealt card. Injected so tests deal without waiting.
class cDealPause {
public:
    virtual ~cDealPause() = default;
    virtual void pause(int milliseconds) = 0;
};
