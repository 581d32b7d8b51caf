#include "shell/dialog_layer.h"

#include "shell/page.h"
#include "shell/shell_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DialogLayer::DialogLayer(QWidget* content, const DialogOptions& options, Page* owner, QWidget* parent)
    : QWidget(parent), m_content(content), m_options(options),
      m_barrier(options.barrierColor.isValid() ? options.barrierColor : QColor::fromRgba(kDefaultBarrier)),
      m_owner(owner), m_hadOwner(owner != nullptr)
{
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    content->show();
}

DialogLayer::~DialogLayer() = default;

void DialogLayer::paintEvent(QPaintEvent*)
{
    if (m_barrier.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_barrier);
}

void DialogLayer::resizeEvent(QResizeEvent*)
{
    centreContent();
}

void DialogLayer::centreContent()
{
    if (!m_content)
        return;
    QSize wanted;
    if (m_options.size)
        wanted = m_options.size(size());
    else
        wanted = m_content->testAttribute(Qt::WA_Resized) ? m_content->size() : m_content->sizeHint();
    wanted = wanted.boundedTo(size()).expandedTo(QSize(0, 0));
    QRect area(QPoint(0, 0), wanted);
    area.moveCenter(rect().center());
    m_content->setGeometry(area);
}

bool DialogLayer::onBarrier(const QPointF& pos) const
{
    return !m_content || !m_content->geometry().contains(pos.toPoint());
}

void DialogLayer::mousePressEvent(QMouseEvent* event)
{
    m_barrierPressed = onBarrier(event->position());
    event->accept();
}

void DialogLayer::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_barrierPressed && onBarrier(event->position());
    m_barrierPressed = false;
    event->accept();
    if (tapped && m_options.barrierDismissible)
        Q_EMIT dismissRequested();
}

void DialogLayer::keyPressEvent(QKeyEvent* event)
{
    // Keys the content leaves unhandled stop here, so none reaches the pages below.
    event->accept();
    if (event->key() == Qt::Key_Escape && m_options.barrierDismissible)
        Q_EMIT dismissRequested();
}
