/*
 * Builds the two-step form that binds a withdrawal account: page one takes the holder's name and
 * number, and page two shows one tile per allowed withdrawal method with Back and Save buttons.
 * Both pages sit in one stacked layout. m_step, m_selected and m_saving are the state that every
 * button handler changes before it calls redraw, which picks the page and re-marks the tiles. Save
 * trims the fields and sends them, with the selected method id, through AuthProvider. It closes
 * the frame on success or shows the error.
 */
#include "screens/dialogs/money/bind_bank_dialog.h"

#include "models/user_model.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/style.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace money_style;
namespace mw = money_widgets;

namespace {

// Inner margin in pixels on every side of the dialog's bordered box.
constexpr int kBoxPadding = 20;
constexpr int kTileColumns = 2;

// The bank tiles in two columns, each tile kTileAspect times as wide as high, so the grid's
// height follows its width.
class TileGrid final : public QWidget {
    Q_DISABLE_COPY_MOVE(TileGrid)
public:
    explicit TileGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        // Height-for-width lets the enclosing layout call heightForWidth, so the grid's height
        // follows the width it is given instead of a fixed hint.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void addTile(QWidget* tile)
    {
        // The grid is the tile's parent, but no layout manages the tile; only resizeEvent sets its
        // geometry.
        tile->setParent(this);
        m_tiles.append(tile);
        // Tells the enclosing layout that the height for a given width has changed, since each
        // added tile may start a new row.
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Rows round up: five tiles need three rows, so the height is three tile heights plus two
        // gaps, and no tiles gives 0 with no negative gap term.
        const int rows = static_cast<int>((m_tiles.size() + kTileColumns - 1) / kTileColumns);
        return rows == 0 ? 0 : rows * tileHeight(width) + (rows - 1) * kTileGap;
    }
    // The hint is the height the grid would need at a 400-pixel width.
    QSize sizeHint() const override { return {kSizeHintWidth, heightForWidth(kSizeHintWidth)}; }

protected:
    void resizeEvent(QResizeEvent* /*event*/) override
    {
        // With a width of 401 and, say, a gap of 10, tileWidth is (401 - 10) / 2 = 195 by integer
        // division. The left column spans 0 to 195, and the right column starts at 205 and runs to
        // 401, so it is 196 wide.
        const int w = tileWidth(width());
        const int h = tileHeight(width());
        for (int i = 0; i < m_tiles.size(); ++i) {
            const int column = i % kTileColumns;
            const int row = i / kTileColumns;
            // The last column takes the pixel that the halving leaves over.
            const int x = column * (w + kTileGap);
            const int right = column == kTileColumns - 1 ? width() : x + w;
            m_tiles.at(i)->setGeometry(x, row * (h + kTileGap), right - x, h);
        }
    }

private:
    static constexpr int kSizeHintWidth = 400;
    // Integer division drops the odd pixel, and resizeEvent gives it to the last column.
    static int tileWidth(int width) { return (width - (kTileColumns - 1) * kTileGap) / kTileColumns; }
    // The height is rounded from the width, so a tile keeps kTileAspect as closely as whole pixels
    // allow.
    static int tileHeight(int width) { return qRound(tileWidth(width) / kTileAspect); }

    QList<QWidget*> m_tiles;
};

QLineEdit* textInput(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setFixedHeight(kBindInputHeight);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: %1; border: 1px solid %2;"
                                        " border-radius: 6px; padding: 0 10px; font-size: 14px; }")
                             .arg(mw::hex(kDeepFill), mw::rgba(dialog_style::kYellowAccentHalf)));
    // The placeholder colour is set through the palette, apart from the style sheet that sets the
    // text colour, fill and border.
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(dialog_style::kWhite54));
    field->setPalette(palette);
    return field;
}

} // namespace

BindBankDialog::BindBankDialog(DialogFrame* frame)
    : QWidget(frame->contentArea()), m_frame(frame),
      m_allowed(payment_methods::allowed(provider<GameProvider>().withdrawMethods()))
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    // With a user, the bound bank is preselected even when it is empty or no longer among the
    // allowed methods. Only without a user does the first allowed method become the selection, and
    // the selection stays empty when nothing is allowed.
    if (user)
        m_selected = user->boundBank();
    else if (!m_allowed.isEmpty())
        m_selected = m_allowed.front().id;

    // The dialog fills the frame's content area through a margin-free layout that the content area
    // owns.
    auto* outer = new QVBoxLayout(frame->contentArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    setObjectName(QStringLiteral("bindBox"));
    // Without this attribute a plain QWidget does not paint the style sheet's background, border
    // and radius.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#bindBox { background: rgba(58, 0, 0, 204); border: 1px solid %1; border-radius: 10px; }")
                      .arg(mw::rgba(dialog_style::kYellowAccentHalf)));
    auto* padded = new QVBoxLayout(this);
    padded->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    m_steps = new QStackedLayout;
    padded->addLayout(m_steps);
    // Page order matters: redraw shows index m_step - 1, so step 1 must be added first and step 2
    // second.
    m_steps->addWidget(buildStep1());
    m_steps->addWidget(buildStep2());
    // The prefill must come after buildStep1, because that is where m_name and m_number are
    // created.
    if (user) {
        m_name->setText(user->boundAccountName());
        m_number->setText(user->boundAccountNumber());
    }
    redraw();
}

BindBankDialog::~BindBankDialog() = default;

BindBankDialog* BindBankDialog::open(QWidget* context)
{
    DialogFrameSpec frameSpec = dialog_frames::bindBank();
    frameSpec.tapClearsFocus = true;
    auto* frame = new DialogFrame(frameSpec, money_texts::kBindBankTitle);
    // The dialog is built before the frame opens. If opening fails, nullptr is returned and the
    // dialog stays a child of the frame's content area.
    auto* dialog = new BindBankDialog(frame);
    if (!DialogFrame::open(context, frame).isOpen())
        return nullptr;
    return dialog;
}

QWidget* BindBankDialog::buildStep1()
{
    // inner has no parent until mw::scrolling wraps it in a scroll area owned by this dialog.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("step1"));
    inner->setStyleSheet(QStringLiteral("#step1 { background: transparent; }"));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_name = textInput(money_texts::kAccountNameHint, inner);
    m_number = textInput(money_texts::kAccountNumberHint, inner);
    // This is only a hint to input methods: the field still accepts any text, and handleNextStep
    // checks only that it is not blank.
    m_number->setInputMethodHints(Qt::ImhDigitsOnly);
    // Return in the name field moves focus to the number; return in the number field drops focus.
    connect(m_name, &QLineEdit::returnPressed, m_number, [this] { m_number->setFocus(); });
    connect(m_number, &QLineEdit::returnPressed, m_number, [this] { m_number->clearFocus(); });
    mw::addLabelledRows(column,
                        {{mw::label(money_texts::kNameLabel, dialog_style::kWhite, 16, true, inner), m_name},
                         {mw::label(money_texts::kAccountLabel, dialog_style::kWhite, 16, true, inner), m_number}},
                        kBindLabelWidth);
    column->addWidget(
        mw::wrappedText(money_texts::kDataCardNotice, dialog_style::kNoticeRed, 12, true, inner));
    m_next = mw::button(money_texts::kNextStep, kGreenTop, kGreenBottom, kLightGreen, dialog_style::kWhite, 16, inner);
    m_next->setFixedSize(180, 45);
    connect(m_next, &QPushButton::clicked, this, &BindBankDialog::handleNextStep);
    column->addWidget(m_next, 0, Qt::AlignHCenter);
    column->addStretch();
    return mw::scrolling(inner, this);
}

QWidget* BindBankDialog::buildStep2()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("step2"));
    page->setStyleSheet(QStringLiteral("#step2 { background: transparent; border: none; }"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(mw::label(money_texts::kChooseBankKind, dialog_style::kYellowAccent, 14, true, page));
    // With no allowed methods the page shows only a notice, m_tiles stays empty and markedTile
    // returns -1.
    if (m_allowed.isEmpty()) {
        column->addWidget(mw::label(money_texts::kNoAllowedBanks, dialog_style::kWhite70, 14, false, page));
    } else {
        auto* grid = new TileGrid;
        grid->setObjectName(QStringLiteral("tileGrid"));
        grid->setStyleSheet(QStringLiteral("#tileGrid { background: transparent; border: none; }"));
        for (const PaymentMethod& method : m_allowed) {
            QLabel* icon = mw::label(method.icon, dialog_style::kWhite, kTileIconSize, false);
            icon->setObjectName(QStringLiteral("tileIcon"));
            QPushButton* tile = mw::methodTile(icon, method.name, kTileIconGap, true, grid);
            // The id is copied into the lambda, so each tile sets its own method regardless of the
            // loop variable.
            const QString id = method.id;
            connect(tile, &QPushButton::clicked, this, [this, id] {
                HomeDialogs::playSound(this);
                m_selected = id;
                redraw();
            });
            m_tiles.append(tile);
            // Tiles go into m_tiles in m_allowed's order, so index i in both lists names the same
            // method; redraw relies on this when it compares against markedTile.
            grid->addTile(tile);
        }
        QScrollArea* area = mw::scrolling(grid, page);
        // The grid scrolls inside a fixed height however many methods there are.
        area->setFixedHeight(kTileGridHeight);
        column->addWidget(area);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_back = mw::button(money_texts::kBack, kBackRed, kBackRed, dialog_style::kWhite, dialog_style::kWhite, 14, page);
    m_back->setFixedSize(120, 40);
    m_save = new BusyButton(money_texts::kSave, page);
    mw::style(m_save, kGreenTop, kGreenBottom, kLightGreen, dialog_style::kWhite, 14);
    m_save->setFixedSize(120, 40);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_save);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(m_back, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        m_step = 1;
        redraw();
    });
    // m_saving makes further clicks do nothing while a bind request is pending; the returned task
    // is not awaited.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            handleBind();
    });
    return page;
}

// A linear search by id. It returns -1 when m_selected is empty or names a method outside
// m_allowed, for example a bound bank that is no longer allowed.
int BindBankDialog::markedTile() const
{
    for (int i = 0; i < m_allowed.size(); ++i) {
        if (m_allowed.at(i).id == m_selected)
            return i;
    }
    return -1;
}

void BindBankDialog::handleNextStep()
{
    // Whitespace-only input counts as empty, and the refusal shows a message without playing the
    // click.
    if (m_name->text().trimmed().isEmpty() || m_number->text().trimmed().isEmpty()) {
        mw::showMessage(this, money_texts::kEnterNameAndNumber);
        return;
    }
    HomeDialogs::playSound(this);
    m_step = 2;
    redraw();
}

QCoro::Task<> BindBankDialog::handleBind()
{
    // Only an empty selection is refused here; an id missing from m_allowed is still sent.
    if (m_selected.isEmpty()) {
        mw::showMessage(this, money_texts::kChooseBank);
        co_return;
    }
    HomeDialogs::playSound(this);
    m_saving = true;
    m_save->setBusy(true);
    // The values are copied before the await, because the dialog and its fields may be destroyed
    // while the request runs.
    QString name = m_name->text().trimmed();
    QString number = m_number->text().trimmed();
    QString bank = m_selected;
    QPointer<BindBankDialog> self(this);
    QPointer<DialogFrame> frame(m_frame);
    const bool bound = co_await provider<AuthProvider>().bindBank(std::move(name), std::move(number), std::move(bank));
    // After the await the dialog or frame may be gone, or the frame closed. In that case nothing
    // is touched, not even m_saving.
    if (!self || !frame || !frame->isOpen())
        co_return;
    self->m_saving = false;
    self->m_save->setBusy(false);
    // On success the message is shown before frame->close().
    if (bound) {
        mw::showMessage(self, money_texts::kBindSucceeded, QColor::fromRgba(kMessageStandardGreen),
                        QColor::fromRgba(dialog_style::kWhite));
        frame->close();
        co_return;
    }
    // The provider's error text is shown when it is non-empty, otherwise the generic failure text.
    const QString error = provider<AuthProvider>().error().value_or(QString());
    mw::showMessage(self, error.isEmpty() ? money_texts::kBindFailed : error, QColor::fromRgba(kMessageStandardRed),
                    QColor::fromRgba(dialog_style::kWhite));
}

void BindBankDialog::redraw()
{
    // m_step is 1 or 2, which maps to stack index 0 or 1.
    m_steps->setCurrentIndex(m_step - 1);
    const int marked = markedTile();
    // At most one tile is marked, and none when markedTile is -1.
    for (int i = 0; i < m_tiles.size(); ++i)
        mw::styleTile(m_tiles.at(i), i == marked);
}
