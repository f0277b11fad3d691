// An audio module as another version of the game might leave beside the
// program: its entry takes other arguments and returns no engine, so calling
// it as this version's entry would crash. It exports the entry under the
// unversioned name earlier builds used and under another version's name.
#include <cstdint>

namespace {
void* notAnEngine() {
    return reinterpret_cast<void*>(std::uintptr_t{16});
}
} // namespace

extern "C" __attribute__((visibility("default"))) void*
lirCreateAudioEngine([[maybe_unused]] int channels, [[maybe_unused]] int rate) {
    return notAnEngine();
}

extern "C" __attribute__((visibility("default"))) void*
LIR_FOREIGN_ENTRY([[maybe_unused]] int channels, [[maybe_unused]] int rate) {
    return notAnEngine();
}
