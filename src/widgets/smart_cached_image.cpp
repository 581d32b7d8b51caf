/*
 * Turns an address into a loading plan and hands it to an ImageBox that fills the widget edge to
 * edge and whose appearance signal the widget re-emits. The constructor sets the box's fit,
 * alignment and size from Fields and then sends the first address through setImageUrl, which
 * rebuilds the fallback, the fade and the source whenever the address changes.
 */
#include "widgets/smart_cached_image.h"

#include "widgets/image_box.h"
#include "widgets/widget_style.h"

#include <QVBoxLayout>

CachedNetworkImage::Plan CachedNetworkImage::plan(const QString& url, std::optional<int> memCacheWidth)
{
    // With no memCacheWidth the decode width is 0, and that 0 is passed to the box as it is.
    const int decodeWidth = memCacheWidth.value_or(0);
    if (url.isEmpty())
        return {Plan::Kind::Fallback, {}, 0, 0};
    if (url.startsWith(u"assets/"))
        return {Plan::Kind::Packaged, platform::ImageSource::packaged(url), decodeWidth, 0};
    return {Plan::Kind::Network, platform::ImageSource::network(url), decodeWidth, kCachedImageFadeMs};
}

CachedNetworkImage::CachedNetworkImage(Fields fields, QWidget* parent)
    : QWidget(parent), m_fields(std::move(fields)), m_box(new ImageBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->setFit(m_fields.fit.value_or(BoxFit::ScaleDown));
    m_box->setAlignment(m_fields.alignment);
    m_box->setBoxSize(m_fields.width, m_fields.height);
    connect(m_box, &ImageBox::appearanceChanged, this, &CachedNetworkImage::appearanceChanged);
    setImageUrl(m_fields.imageUrl);
}

CachedNetworkImage::~CachedNetworkImage() = default;

void CachedNetworkImage::setImageUrl(const QString& url)
{
    // The constructor passes the stored address itself, so without m_applied its first call would
    // match and return before anything loads.
    if (m_applied && url == m_fields.imageUrl)
        return;
    m_applied = true;
    m_fields.imageUrl = url;
    // The builder is copied into the lambda together with this url, so the box's fallback can call
    // it without the caller supplying the address.
    const FallbackBuilder builder = m_fields.fallbackBuilder;
    if (builder)
        m_box->setFallback([builder, url](QWidget* parent, const QString& error) { return builder(parent, url, error); });
    else
        m_box->setFallback({});
    const Plan p = plan(url, m_fields.memCacheWidth);
    m_box->setFadeIn(p.fadeMs);
    if (p.kind == Plan::Kind::Fallback)
        m_box->showFallback(QString());
    else
        m_box->setSource(p.source, p.decodeWidth);
}
