/*
 * Keeps one process-wide landing page factory, replaced by each set and called by make.
 */
#include "shell/landing_route.h"

namespace landing_route {

namespace {
Factory& factory()
{
    static Factory stored;
    return stored;
}
} // namespace

void set(Factory value)
{
    factory() = std::move(value);
}

Page* make()
{
    return factory() ? factory()() : nullptr;
}

} // namespace landing_route
