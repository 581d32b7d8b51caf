#pragma once

#include "shell/dialog_host.h"
#include "shell/page.h"

#include <QWidget>

class QPushButton;

// The fixed VIP card: level, progress towards the next level, benefits and the coming upgrade.
// It reads no user data and sends nothing.
class VipDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VipDialog)
public:
    explicit VipDialog(QWidget* parent = nullptr);
    ~VipDialog() override;

    static DialogHandle open(QWidget* context);
    // 85 % of the window's width, at most 450; always 420 high (plus the medal above it).
    static QSize cardSize(const QSize& window);
    static constexpr int kMedalOverhang = 35;

    QPushButton* closeButton() const { return m_close; }
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_close;
    DialogHandle m_handle;
};
