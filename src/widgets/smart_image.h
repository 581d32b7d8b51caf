#pragma once

#include "widgets/box_fit.h"

#include "platform/image_loader.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ImageBox;

// A packaged ("assets/...") or network picture with the caller's error view.
class SmartImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmartImage)
public:
    // Makes the error view for an error text ("empty" for an empty address).
    using ErrorBuilder = std::function<QWidget*(QWidget* parent, const QString& error)>;

    struct Fields {
        QString url = {};
        std::optional<double> width = {};
        std::optional<double> height = {};
        BoxFit fit = BoxFit::Contain;
        Qt::Alignment alignment = Qt::AlignCenter;
        ErrorBuilder errorBuilder = {};
    };

    // What the fields ask for: the error view at once, a packaged or a network picture.
    struct Plan {
        enum class Kind { Error, Packaged, Network };
        Kind kind;
        platform::ImageSource source;
        int decodeWidth = 0;
        QString error;
    };
    static Plan plan(const QString& url, std::optional<double> width);

    explicit SmartImage(Fields fields, QWidget* parent = nullptr);
    ~SmartImage() override;

    void setUrl(const QString& url);
    const ImageBox& box() const { return *m_box; }

private:
    Fields m_fields;
    ImageBox* m_box;
};
