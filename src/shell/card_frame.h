#pragma once

#include <QFrame>

// A frame with the theme's card look (fill, rounded corners) and its elevation shadow.
class CardFrame final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardFrame)
public:
    explicit CardFrame(QWidget* parent = nullptr);
    ~CardFrame() override;
};
