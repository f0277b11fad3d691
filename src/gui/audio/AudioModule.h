#pragma once

#include <memory>

class cAudioRequests;
class cPlaybackState;

// The audio module's one entry point: a new engine reporting into `state`.
// Its name carries the program's version (LIR_AUDIO_ENTRY, set by the
// build), so a module left from another version, whose engine may take
// other arguments or lay its classes out otherwise, is never called.
#define LIR_AUDIO_QUOTE(name) #name
#define LIR_AUDIO_NAME(name) LIR_AUDIO_QUOTE(name)
inline constexpr char kCreateAudioEngine[] = LIR_AUDIO_NAME(LIR_AUDIO_ENTRY);
using CreateAudioEngine = cAudioRequests* (*)(const std::shared_ptr<cPlaybackState>& state);
