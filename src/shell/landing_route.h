#pragma once

#include <functional>

class Page;

// The page a sign-out resets the stack to. main sets it, so the dialogs and the offline overlay
// that sign out never include the screens above them.
namespace landing_route {
using Factory = std::function<Page*()>;
void set(Factory factory);
// A new landing page; null when none is set.
Page* make();
} // namespace landing_route
