#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Counts the events of one type that reach objects of the application (those a predicate
// accepts, when given) while it lives, posted ones as they are delivered.
class EventCounter final : public QObject {
    Q_DISABLE_COPY_MOVE(EventCounter)
public:
    explicit EventCounter(QEvent::Type type, std::function<bool(QObject*)> accepts = {})
        : m_type(type), m_accepts(std::move(accepts))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return m_count; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && (!m_accepts || m_accepts(watched)))
            ++m_count;
        return false;
    }

private:
    const QEvent::Type m_type;
    const std::function<bool(QObject*)> m_accepts;
    int m_count = 0;
};
