#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The framed notice, composed on page 1 out of sight and shown at once. It ends at a key,
// which is consumed, or after five seconds (the time of 5000 looks at the keyboard), and
// leaves page 0 drawn on and shown. Continue, or Stop.
Flow showNotice(Session& session);

}  // namespace tarnok
