/*
 * Wraps an ImageBox in a zero-margin layout to show a network picture at a fixed height. Its width
 * follows from the picture's aspect ratio. A blank or whitespace-only url shrinks the box to zero
 * and shows it empty.
 */
#include "widgets/safe_image.h"

#include "widgets/image_box.h"
#include "widgets/widget_style.h"

#include <QVBoxLayout>

SafeImage::SafeImage(const QString& url, QWidget* parent) : QWidget(parent), m_box(new ImageBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->setFit(BoxFit::Contain);
    setUrl(url);
}

SafeImage::~SafeImage() = default;

std::optional<QString> SafeImage::addressOf(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void SafeImage::setUrl(const QString& url)
{
    const std::optional<QString> address = addressOf(url);
    if (!address) {
        m_box->setBoxSize(0.0, 0.0);
        m_box->showEmpty();
        return;
    }
    // Only the height is fixed, so the box's sizeHint derives the width from the loaded picture.
    m_box->setBoxSize(std::nullopt, kSafeImageHeight);
    m_box->setSource(platform::ImageSource::network(*address), kSafeImageDecodeWidth);
}
