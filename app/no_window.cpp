// A build without the window frontend: asking for the window is refused plainly rather
// than quietly falling back to the terminal.
#include <cstdio>

#include "app/frontends.h"

namespace tarnok {

bool haveWindow() {
    return false;
}

int playInWindow(const ProgramOptions&) {
    std::fputs("tarnok: this build has no window; play in a terminal (tarnok --terminal)\n",
               stderr);
    return 1;
}

}  // namespace tarnok
