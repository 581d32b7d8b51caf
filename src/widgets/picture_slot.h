#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// One picture that a painted view shows: a packaged name ("assets/...") or a network address,
// loaded through the platform's picture loader. The owner is repainted when the load ends.
class PictureSlot final {
public:
    enum class State { Empty, Loading, Ready, Failed };

    // A new address starts a new load; the same address keeps what is loaded. Blank: Empty.
    void setSource(const QString& address, QWidget* owner, int decodeWidth = 0);
    // Called, after the owner's repaint is asked for, when a load ends later than setSource.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    State state() const { return m_state; }
    bool isReady() const { return m_state == State::Ready; }
    // Empty or failed: the caller draws its fallback.
    bool needsFallback() const { return m_state == State::Empty || m_state == State::Failed; }
    const QImage& image() const { return m_image; }
    const QString& address() const { return m_address; }

private:
    QString m_address;
    QImage m_image;
    State m_state = State::Empty;
    // Identifies the load whose answer may still apply.
    quint64 m_generation = 0;
    std::function<void()> m_loadEnded;
};
