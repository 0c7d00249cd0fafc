// The speaker of a build without SDL2: it never opens, so every sound falls back to the
// terminal bell or to silence, as on a machine without a sound device.
#include "sound/speaker.h"

namespace tarnok {

struct Speaker::State {};

Speaker::Speaker() = default;
Speaker::~Speaker() = default;
void Speaker::openInBackground() {}
void Speaker::openBesideVideo() {}
void Speaker::releaseIdleAudio() {}
bool Speaker::holdsAudio() const {
    return false;
}
bool Speaker::open() {
    return false;
}
bool Speaker::isOpen() const {
    return false;
}
bool Speaker::tone(int, int) {
    return false;
}
bool Speaker::startTone(int, int) {
    return false;
}
bool Speaker::busy() const {
    return false;
}
std::chrono::microseconds Speaker::busyFor() const {
    return std::chrono::microseconds(0);
}
bool Speaker::beep() {
    return false;
}
void Speaker::close() {}
double Speaker::lastStartDelayMs() const {
    return -1.0;
}
int Speaker::deviceOpenings() const {
    return 0;
}

}  // namespace tarnok
