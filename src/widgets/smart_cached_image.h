#pragma once

#include "widgets/box_fit.h"

#include "platform/image_loader.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ImageBox;

// The app's network picture: packaged ("assets/...") or network addresses, decoded at
// memCacheWidth when given. A network picture fades in over 500 ms when it arrives.
class CachedNetworkImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CachedNetworkImage)
public:
    // Makes the fallback for an address and an error text (empty for an empty address); null:
    // an empty box.
    using FallbackBuilder = std::function<QWidget*(QWidget* parent, const QString& url, const QString& error)>;

    struct Fields {
        QString imageUrl = {};
        // Unset: scaled down to fit, never up.
        std::optional<BoxFit> fit = {};
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<double> width = {};
        std::optional<double> height = {};
        FallbackBuilder fallbackBuilder = {};
        std::optional<int> memCacheWidth = {};
    };

    struct Plan {
        enum class Kind { Fallback, Packaged, Network };
        Kind kind;
        platform::ImageSource source;
        int decodeWidth = 0;
        int fadeMs = 0;
    };
    static Plan plan(const QString& url, std::optional<int> memCacheWidth);

    explicit CachedNetworkImage(Fields fields, QWidget* parent = nullptr);
    ~CachedNetworkImage() override;

    // The same address again changes nothing.
    void setImageUrl(const QString& url);
    const QString& imageUrl() const { return m_fields.imageUrl; }
    const ImageBox& box() const { return *m_box; }

Q_SIGNALS:
    // The box's ImageBox::appearanceChanged.
    void appearanceChanged();

private:
    Fields m_fields;
    ImageBox* m_box;
    bool m_applied = false;
};
