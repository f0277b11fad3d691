#pragma once

#include <memory>

class cAudioRequests;
class cPlaybackState;

// The audio module's one entry point, looked up by this name: a new engine
// reporting into `state`. It belongs to the calling thread until moved.
inline constexpr char kCreateAudioEngine[] = "lirCreateAudioEngine";
using CreateAudioEngine = cAudioRequests* (*)(const std::shared_ptr<cPlaybackState>& state);
