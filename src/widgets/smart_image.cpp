/*
 * Sets up an ImageBox from Fields once. On every setUrl, including the constructor's, plan chooses
 * between showing the error view with its text at once and giving the box a packaged or network
 * source. A repeated address is loaded again.
 */
#include "widgets/smart_image.h"

#include "widgets/image_box.h"
#include "widgets/widget_style.h"

#include <QVBoxLayout>

SmartImage::Plan SmartImage::plan(const QString& url, std::optional<double> width)
{
    if (url.isEmpty())
        return {Plan::Kind::Error, {}, 0, QStringLiteral("empty")};
    if (url.startsWith(u"assets/"))
        return {Plan::Kind::Packaged, platform::ImageSource::packaged(url), 0, {}};
    // A given width is multiplied and truncated, so width 300 decodes at 750 px. With no width the
    // default decode width is used; packaged pictures get 0.
    const int decodeWidth = width ? static_cast<int>(*width * kSmartImageDecodeFactor) : kSmartImageDefaultDecodeWidth;
    return {Plan::Kind::Network, platform::ImageSource::network(url), decodeWidth, {}};
}

SmartImage::SmartImage(Fields fields, QWidget* parent)
    : QWidget(parent), m_fields(std::move(fields)), m_box(new ImageBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->setFit(m_fields.fit);
    m_box->setAlignment(m_fields.alignment);
    m_box->setBoxSize(m_fields.width, m_fields.height);
    m_box->setFallback(m_fields.errorBuilder);
    setUrl(m_fields.url);
}

SmartImage::~SmartImage() = default;

void SmartImage::setUrl(const QString& url)
{
    m_fields.url = url;
    const Plan p = plan(url, m_fields.width);
    if (p.kind == Plan::Kind::Error)
        m_box->showFallback(p.error);
    else
        m_box->setSource(p.source, p.decodeWidth);
}
