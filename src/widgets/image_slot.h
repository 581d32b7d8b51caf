#pragma once

#include "platform/image_loader.h"

#include <QImage>
#include <QObject>

// The picture of one address for a view. While the next address loads, the previous picture
// stays; a failed load clears it and keeps the error text.
class ImageSlot final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageSlot)
public:
    enum class State { Empty, Loading, Ready, Failed };

    explicit ImageSlot(QObject* parent = nullptr);
    ~ImageSlot() override;

    // A picture the loader has at hand is taken at once; otherwise it is fetched. The same source
    // at the same width again changes nothing.
    void setSource(const platform::ImageSource& source, int decodeWidth = 0);
    void clear();

    State state() const { return m_state; }
    // The current picture, or the previous one while loading; null when none.
    const QImage& image() const { return m_image; }
    const QString& error() const { return m_error; }
    const platform::ImageSource& source() const { return m_source; }

Q_SIGNALS:
    // The picture or the state changed.
    void changed();
    // A fetched picture arrived (after setSource returned).
    void arrived();

private:
    void take(const platform::ImageResult& result);

    platform::ImageSource m_source;
    int m_decodeWidth = -1;
    State m_state = State::Empty;
    QImage m_image;
    QString m_error;
    quint64 m_generation = 0;
};
