#pragma once

#include <QString>

// The process's one audio output. play() returns when the sound has ended;
// a newer play(), from any thread, stops the older sound, whose play() then
// returns at once. A missing or unreadable file plays a short default alert.
class cSoundOutput {
public:
    virtual ~cSoundOutput() = default;
    virtual void play(const QString& path) = 0;
    virtual void stop() = 0;
};
