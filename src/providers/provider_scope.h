#pragma once

#include <QObject>
#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

// Holds the shared state objects above all screens. Each object is created on its first lookup
// by type and kept until the scope dies; the scope then destroys them in reverse order of
// creation, so an object that looked another one up in its constructor goes first.
// Constructing a scope makes it the current one; destroying it restores the previous one.
class ProviderScope final {
    Q_DISABLE_COPY_MOVE(ProviderScope)
public:
    ProviderScope();
    ~ProviderScope();

    // The innermost living scope, or null.
    static ProviderScope* current();

    // The scope's T, created now when this is its first lookup.
    template <typename T> T& get()
    {
        static_assert(std::is_base_of_v<QObject, T>, "shared state objects are QObjects");
        if (QObject* found = find(typeid(T)))
            return static_cast<T&>(*found);
        beginCreating(typeid(T));
        std::unique_ptr<QObject> made;
        if constexpr (std::is_default_constructible_v<T>)
            made = std::make_unique<T>();
        else
            made = std::make_unique<T>(nullptr);
        T& object = static_cast<T&>(*made);
        adopt(typeid(T), std::move(made));
        return object;
    }

    // The scope's T when it was already created, else null; never creates.
    template <typename T> T* peek() const { return static_cast<T*>(find(typeid(T))); }

    int size() const { return static_cast<int>(m_objects.size()); }

private:
    struct Slot {
        std::type_index type;
        std::unique_ptr<QObject> object;
    };

    QObject* find(std::type_index type) const;
    void beginCreating(std::type_index type);
    void adopt(std::type_index type, std::unique_ptr<QObject> object);

    std::vector<Slot> m_objects;
    std::vector<std::type_index> m_creating;
    ProviderScope* m_previous;
    bool m_closing = false;
};

// The current scope's T, created on first lookup. Screens and dialogs call this.
template <typename T> T& provider()
{
    ProviderScope* scope = ProviderScope::current();
    if (!scope)
        qFatal("provider(): no ProviderScope is alive");
    return scope->get<T>();
}
