/*
 * Keeps a stack of scopes through one static pointer: each constructor saves the current scope in
 * m_previous and takes its place, and the destructor puts it back. get() in the header calls
 * find(), then beginCreating(), then adopt(). While a constructor runs, its type sits in
 * m_creating, so a second lookup of the same type in that time is caught as a cycle.
 */
#include "providers/provider_scope.h"

#include <algorithm>

namespace {
// A function-local static, so the pointer is null until the first scope is constructed.
ProviderScope*& currentScope()
{
    static ProviderScope* scope = nullptr;
    return scope;
}
} // namespace

ProviderScope::ProviderScope() : m_previous(currentScope())
{
    currentScope() = this;
}

ProviderScope::~ProviderScope()
{
    // Set first, so a lookup made from a dying object's destructor stops the program instead of
    // creating a new object mid-teardown.
    m_closing = true;
    while (!m_objects.empty()) {
        // Taken out of the list first, so a destructor that looks it up again finds nothing.
        std::unique_ptr<QObject> last = std::move(m_objects.back().object);
        m_objects.pop_back();
        last.reset();
    }
    if (currentScope() == this)
        currentScope() = m_previous;
}

ProviderScope* ProviderScope::current()
{
    return currentScope();
}

QObject* ProviderScope::find(std::type_index type) const
{
    const auto it =
        std::find_if(m_objects.begin(), m_objects.end(), [&](const Slot& s) { return s.type == type; });
    return it == m_objects.end() ? nullptr : it->object.get();
}

void ProviderScope::beginCreating(std::type_index type)
{
    if (m_closing)
        qFatal("ProviderScope: %s looked up while its scope is closing", type.name());
    if (std::find(m_creating.begin(), m_creating.end(), type) != m_creating.end())
        qFatal("ProviderScope: %s looks itself up while it is being created", type.name());
    m_creating.push_back(type);
}

void ProviderScope::adopt(std::type_index type, std::unique_ptr<QObject> object)
{
    m_creating.erase(std::find(m_creating.begin(), m_creating.end(), type));
    m_objects.push_back(Slot{type, std::move(object)});
}
