/*
 * Gives a page its navigator and tells whether it is that navigator's top.
 */
#include "shell/page.h"

#include "shell/navigator.h"

Page::Page(QWidget* parent) : QWidget(parent) {}

Page::~Page() = default;

Navigator* Page::navigator() const
{
    return m_navigator.data();
}

bool Page::isCurrent() const
{
    return m_navigator && m_navigator->current() == this;
}
