#pragma once

#include "models/user_model.h"
#include "shell/dialog_host.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QString>
#include <QWidget>

#include <optional>

class CachedNetworkImage;
class QLabel;
class QPushButton;

// What the profile shows for the signed-in user (or for nobody).
struct ProfileValues {
    QString avatar; // empty: the initial is shown
    QString initial;
    QString balance;
    QString totalWin;
    QString name;
    QString shortId;
    QString account;

    static ProfileValues of(const std::optional<UserModel>& user);
    // To the nearest whole number, plain digits.
    static QString wholeAmount(double value);
};

// The profile's painted background: the dialog picture, or the drawn box when it fails. The
// widget is larger than the panel by overhang on every side, for controls that reach outside
// the panel's edges.
class ProfilePanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfilePanel)
public:
    explicit ProfilePanel(int overhang = 0, QWidget* parent = nullptr);
    ~ProfilePanel() override;

    // The panel inside the widget.
    QRect panelRect() const;
    int overhang() const { return m_overhang; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureSlot m_background;
    int m_overhang;
};

// The signed-in player's avatar, values and copy rows, with the VIP and logout buttons. The
// values follow the sign-in state as it changes.
class ProfileDialog final : public ProfilePanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileDialog)
public:
    enum InfoRow { NameRow = 0, IdRow = 1, AccountRow = 2 };

    explicit ProfileDialog(QWidget* opener, QWidget* parent = nullptr);
    ~ProfileDialog() override;

    static DialogHandle open(QWidget* context);

    const ProfileValues& values() const { return m_values; }
    QPushButton* infoRow(InfoRow row) const { return m_infoRows[row]; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* vipButton() const { return m_vip; }
    QPushButton* logoutButton() const { return m_logout; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void copy(const QString& text, const QString& notice);

    QPointer<QWidget> m_opener;
    ProfileValues m_values;
    QWidget* m_avatarBox;
    QLabel* m_initial;
    CachedNetworkImage* m_picture = nullptr;
    QLabel* m_balance;
    QLabel* m_totalWin;
    QPushButton* m_infoRows[3] = {};
    QPushButton* m_change;
    QPushButton* m_vip;
    QPushButton* m_logout;
    QPushButton* m_close;
    QLabel* m_title;
    DialogHandle m_handle;
};

// Rows of square cells, as many a row as the grid has columns, filling its width but the gaps;
// as tall as its rows.
class AvatarGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvatarGrid)
public:
    explicit AvatarGrid(QWidget* parent = nullptr);
    ~AvatarGrid() override;

    // Where cell index stands in a grid width wide.
    static QRect cellRect(int index, int width);

    void setCells(const QList<QPushButton*>& cells);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QPushButton*> m_cells;
};

// The grid of avatar pictures the player may choose from; the choice is kept on this machine.
class AvatarDialog final : public ProfilePanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvatarDialog)
public:
    explicit AvatarDialog(QWidget* parent = nullptr);
    ~AvatarDialog() override;

    static DialogHandle open(QWidget* context);

    const QList<QPushButton*>& cells() const { return m_cells; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPushButton*> m_cells;
    QPushButton* m_close;
    QLabel* m_title;
    DialogHandle m_handle;
};
