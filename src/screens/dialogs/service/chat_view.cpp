/*
 * Builds two pages of the service dialog. ChatView shows chat entries as bubbles in a scroll area
 * above an input line and photo and send buttons. start loads once and then reloads on a timer
 * while isShown returns true, with m_loading keeping to one load at a time. A send shows the
 * message at once, sends it, and then reloads; if a load is already running, m_reloadAgain drops
 * its answer and starts a fresh load. MailView stacks a spinner, an empty notice and a card list,
 * and rebuilds the cards only when an answer differs from the one shown.
 */
#include "screens/dialogs/service/chat_view.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/style.h"
#include "screens/dialogs/service/texts.h"
#include "screens/dialogs/service/widgets.h"
#include "shell/wrapped_text.h"
#include "widgets/busy_spinner.h"
#include "widgets/smart_cached_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using service_widgets::css;
namespace style = service_style;

namespace {

QString boxStyle(const char* type)
{
    // type is a selector such as "QWidget#chatList", so the rule applies to that one object and
    // its children keep their own look.
    return QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
        .arg(QLatin1String(type), css(style::kFieldFill), css(0x80FFFF00));
}

// The content is resizable and there is no horizontal bar, so bubbles and cards wrap to the
// viewport's width instead of scrolling sideways; the viewport does not fill its background, so
// the box drawn behind stays visible.
QScrollArea* scrollBox(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; } ") +
                        service_widgets::scrollBarStyle());
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The radius is half the side, so the square label draws as a circle; a border of 0 draws no ring,
// as with the support icon.
QLabel* roundIcon(const QString& glyph, QRgb fill, QRgb border, QWidget* parent)
{
    auto* icon = new QLabel(glyph, parent);
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(style::kBubbleIcon, style::kBubbleIcon);
    icon->setStyleSheet(
        QStringLiteral("color: white; background: %1; border: %2; border-radius: %3px;")
            .arg(css(fill), border ? QStringLiteral("1px solid %1").arg(css(border)) : QStringLiteral("none"))
            .arg(style::kBubbleIcon / 2));
    return icon;
}

// A bubble's text on its box: as wide as the text up to the width the row gives it, wrapped
// between words or Burmese syllables, and as high as its lines.
WrappedText* bubbleText(const QString& text, QWidget* parent)
{
    auto* shown =
        service_widgets::wrappedText(text, 0xFFFFFFFF, style::kBubbleTextSize, QFont::Normal, parent);
    shown->setObjectName(QStringLiteral("bubbleText"));
    shown->setLineHeight(style::kBubbleLineHeight);
    // The inset adds the border to the padding, so the text starts inside the border that the
    // style sheet draws.
    const int inset = style::kBubblePadding + style::kBubbleBorder;
    shown->setContentsMargins(inset, inset, inset, inset);
    shown->setAttribute(Qt::WA_StyledBackground);
    shown->setStyleSheet(
        QStringLiteral("QWidget#bubbleText { background: %1; border: %2px solid %3; border-radius: %4px; }")
            .arg(css(style::kBubbleFill))
            .arg(style::kBubbleBorder)
            .arg(css(style::kBubbleBorderColour))
            .arg(style::kBubbleRadius));
    return shown;
}

QWidget* playerAvatar(QWidget* parent)
{
    // Without a user, or with an empty avatar address, only the framed person glyph is returned.
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    const QString avatar = user ? user->avatar() : QString();
    auto* frame = roundIcon(QStringLiteral("👤"), 0xFF000000, style::kYellowAccent, parent);
    frame->setObjectName(QStringLiteral("playerAvatar"));
    if (avatar.isEmpty())
        return frame;
    CachedNetworkImage::Fields fields;
    fields.imageUrl = avatar;
    fields.fit = BoxFit::Cover;
    // The picture is 2 smaller than the frame and placed at (1, 1), so the frame's 1px ring stays
    // visible around it.
    fields.width = style::kBubbleIcon - 2;
    fields.height = style::kBubbleIcon - 2;
    fields.fallbackBuilder = [](QWidget* p, const QString&, const QString&) -> QWidget* {
        auto* person = new QLabel(QStringLiteral("👤"), p);
        person->setAlignment(Qt::AlignCenter);
        return person;
    };
    auto* picture = new CachedNetworkImage(fields, frame);
    picture->setGeometry(1, 1, style::kBubbleIcon - 2, style::kBubbleIcon - 2);
    return frame;
}

// Deletes what a list's column shows, before it is filled anew.
void clearColumn(QVBoxLayout* column)
{
    // takeAt(0) is called until it returns null, so every item goes, the trailing stretch too; for
    // a stretch widget() is null and the delete does nothing.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// A card of the mail page: the title with the date in its top right corner, the body below.
QWidget* mailCard(const MailMessage& item, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("mailCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(boxStyle("QWidget#mailCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 12, 12, 12);
    cardColumn->setSpacing(6);
    // A title longer than the card wraps beside the date, which stays by its first line.
    auto* head = new QHBoxLayout;
    WrappedText* title =
        service_widgets::wrappedText(item.title, style::kOrangeAccent, 14, QFont::Bold, card);
    title->setObjectName(QStringLiteral("mailTitle"));
    head->addWidget(title, 1);
    QLabel* date = service_widgets::label(item.date, 0x8AFFFFFF, 10, QFont::Normal, card);
    date->setObjectName(QStringLiteral("mailDate"));
    date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Giving the date the title's minimum height makes its vertical centring match the title's
    // line.
    date->setMinimumHeight(title->minimumSizeHint().height());
    head->addWidget(date, 0, Qt::AlignTop);
    cardColumn->addLayout(head);
    WrappedText* body = service_widgets::wrappedText(item.body, 0xFFFFFFFF, 12, QFont::Normal, card);
    body->setObjectName(QStringLiteral("mailBody"));
    body->setLineHeight(style::kMailLineHeight);
    cardColumn->addWidget(body);
    return card;
}

} // namespace

// m_bubbles is made without a parent and handed to the scroll area below; the view starts with the
// greeting as its only entry, so the list is not blank before the first load.
ChatView::ChatView(std::function<bool()> isShown, QWidget* parent)
    : QWidget(parent), m_isShown(std::move(isShown)), m_list(scrollBox(this)), m_bubbles(new QWidget),
      m_bubbleColumn(new QVBoxLayout(m_bubbles)), m_input(new QLineEdit(this)),
      m_photo(service_widgets::gradientButton(service_texts::kChatPhoto, 0xFF9C27B0, 0xFF6A1B9A, 0xFFFFFFFF,
                                              11, QFont::Bold, this)),
      m_send(service_widgets::gradientButton(service_texts::kChatSend, 0xFF00E676, 0xFF00C853, 0xFFFFFFFF, 11,
                                             QFont::Bold, this)),
      m_glide(new platform::AnimController(platform::Env::get().clock(), style::kScrollGlideMs, this))
{
    m_bubbles->setObjectName(QStringLiteral("chatList"));
    m_bubbles->setStyleSheet(boxStyle("QWidget#chatList"));
    m_bubbleColumn->setContentsMargins(8, 8, 8, 8);
    m_bubbleColumn->setSpacing(0);
    m_list->setWidget(m_bubbles);

    m_input->setPlaceholderText(service_texts::kChatHint);
    m_input->setFixedHeight(style::kChatInputHeight);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: %1; border: 1px solid %2;"
                                          " border-radius: 6px; padding: 0 10px; font-size: 13pt; }")
                               .arg(css(style::kFieldFill), css(style::kYellowAccent)));
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0x61FFFFFF));
    m_input->setPalette(palette);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_input, 1);
    row->addWidget(m_photo);
    row->addWidget(m_send);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_list, 1);
    column->addLayout(row);

    connect(m_photo, &QPushButton::clicked, this, [this] { HomeDialogs::playSound(this); });
    connect(m_send, &QPushButton::clicked, this, [this] { sendChatMessage(); });
    // The start offset is fixed while the maximum is read on every tick, so the glide still ends
    // at the bottom if the content grows; for example from 100 with a maximum of 500 and an eased
    // value of 0.5 the bar moves to 300.
    connect(m_glide, &platform::AnimController::valueChanged, this, [this](double t) {
        QScrollBar* bar = m_list->verticalScrollBar();
        const double eased = platform::Curve::easeOut().transform(t);
        bar->setValue(m_glideFrom + qRound((bar->maximum() - m_glideFrom) * eased));
    });
    setEntries({MessageService::greeting()});
}

ChatView::~ChatView() = default;

// An earlier timer is stopped first, so calling start again does not leave two timers; each tick
// loads only while the dialog is shown.
void ChatView::start()
{
    m_started = true;
    loadChatFromServer();
    if (m_reloadTimer)
        m_reloadTimer->stop();
    m_reloadTimer = platform::Env::get().clock().periodic(this, style::kReloadMs, [this] {
        if (m_isShown())
            loadChatFromServer();
    });
}

void ChatView::stop()
{
    if (m_reloadTimer)
        m_reloadTimer->stop();
}

void ChatView::loadChatFromServer()
{
    // A hung backend must not pile up requests: the tick waits for the one on its way.
    if (m_loading)
        return;
    runLoad();
}

// The view can be destroyed while the request runs, so self is checked before any member is
// touched. m_loading is cleared before the shown check, so a load that finishes after the dialog
// was hidden does not block later ones.
QCoro::Task<> ChatView::runLoad()
{
    QPointer<ChatView> self(this);
    m_loading = true;
    const std::optional<QList<ChatEntry>> loaded = co_await MessageService::loadChat();
    if (!self)
        co_return;
    self->m_loading = false;
    if (!self->m_isShown())
        co_return;
    // This answer left before the player's send, so it is dropped and a fresh load starts, which
    // sets m_loading again.
    if (self->m_reloadAgain) {
        self->m_reloadAgain = false;
        self->runLoad();
        co_return;
    }
    // A failed load keeps the bubbles already shown.
    if (!loaded)
        co_return;
    self->setEntries(*loaded);
    self->scrollToEndSoon();
    Q_EMIT self->reloaded();
}

// Input that is empty after trimming is ignored. Otherwise the message is added locally as the
// user's entry, so its bubble appears before the backend answers.
QCoro::Task<> ChatView::sendChatMessage()
{
    const QString text = m_input->text().trimmed();
    if (text.isEmpty())
        co_return;
    HomeDialogs::playSound(this);
    m_input->clear();
    QList<ChatEntry> shown = m_entries;
    shown.append({text, MessageService::clockOf(QDateTime::currentDateTime()), true});
    setEntries(std::move(shown));
    QPointer<ChatView> self(this);
    co_await MessageService::sendChat(text);
    // After the send, a load already running is marked to be redone, because its answer may not
    // hold the new message; otherwise a load starts now.
    if (!self || !self->m_isShown())
        co_return;
    if (self->m_loading)
        self->m_reloadAgain = true;
    else
        self->runLoad();
    self->scrollToEndSoon();
}

// Each call rebuilds every bubble; the trailing stretch packs them at the top when they are fewer
// than the view's height.
void ChatView::setEntries(QList<ChatEntry> entries)
{
    m_entries = std::move(entries);
    clearColumn(m_bubbleColumn);
    for (const ChatEntry& entry : m_entries)
        m_bubbleColumn->addWidget(buildChatBubble(entry, m_bubbles));
    m_bubbleColumn->addStretch();
}

// The glide starts after a delay, so the layout can take in the new bubbles and the bar's maximum
// includes them; nothing moves while the list is hidden.
void ChatView::scrollToEndSoon()
{
    platform::Env::get().clock().singleShot(this, style::kScrollDelayMs, [this] {
        if (!m_list->isVisible())
            return;
        m_glideFrom = m_list->verticalScrollBar()->value();
        m_glide->forward(0.0);
    });
}

QWidget* ChatView::buildChatBubble(const ChatEntry& entry, QWidget* parent) const
{
    // The user's entries sit on the right with the player's avatar after the text; all other
    // entries sit on the left behind the red headset icon.
    const Qt::Alignment side = entry.isUser ? Qt::AlignRight : Qt::AlignLeft;
    auto* bubble = new QWidget(parent);
    auto* column = new QVBoxLayout(bubble);
    column->setContentsMargins(0, 0, 0, style::kBubbleBelow);
    column->setSpacing(2);
    QLabel* time = service_widgets::label(entry.time, 0x8AFFFFFF, 11, QFont::Normal, bubble);
    column->addWidget(time, 0, side);

    auto* row = new QHBoxLayout;
    row->setSpacing(style::kBubbleGap);
    WrappedText* text = bubbleText(entry.text, bubble);
    if (entry.isUser) {
        row->addStretch();
        row->addWidget(text);
        row->addWidget(playerAvatar(bubble), 0, Qt::AlignTop);
    } else {
        row->addWidget(roundIcon(QStringLiteral("🎧"), 0xFFD32F2F, 0, bubble), 0, Qt::AlignTop);
        row->addWidget(text);
        row->addStretch();
    }
    column->addLayout(row);
    return bubble;
}

// ---- mail ----

MailView::MailView(std::function<bool()> isShown, QWidget* parent)
    : QWidget(parent), m_isShown(std::move(isShown)), m_pages(new QStackedLayout(this)),
      m_spinnerPage(new QWidget), m_emptyPage(new QWidget), m_listPage(scrollBox(nullptr)),
      m_cards(new QWidget), m_cardColumn(new QVBoxLayout(m_cards))
{
    // Pages are added in the order spinner, empty, list; m_listPage is made without a parent and
    // gets one when the stacked layout takes it.
    auto* spinnerColumn = new QVBoxLayout(m_spinnerPage);
    spinnerColumn->addWidget(new BusySpinner(QColor::fromRgba(style::kYellowAccent), 36, m_spinnerPage), 0,
                             Qt::AlignCenter);
    auto* emptyColumn = new QVBoxLayout(m_emptyPage);
    QLabel* empty =
        service_widgets::label(service_texts::kMailEmpty, 0x8AFFFFFF, 14, QFont::Normal, m_emptyPage);
    emptyColumn->addWidget(empty, 0, Qt::AlignCenter);
    m_cards->setObjectName(QStringLiteral("mailCards"));
    m_cards->setStyleSheet(QStringLiteral("QWidget#mailCards { background: transparent; }"));
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    m_listPage->setWidget(m_cards);
    m_pages->addWidget(m_spinnerPage);
    m_pages->addWidget(m_emptyPage);
    m_pages->addWidget(m_listPage);
}

MailView::~MailView() = default;

void MailView::reload()
{
    // A reload asked for while a fetch is running is dropped rather than queued.
    if (m_loading)
        return;
    runFetch();
}

QCoro::Task<> MailView::runFetch()
{
    QPointer<MailView> self(this);
    m_loading = true;
    // The spinner shows only until the first answer, so later fetches leave the cards the player
    // is reading in view.
    if (!m_answered)
        m_pages->setCurrentWidget(m_spinnerPage);
    std::optional<QList<MailMessage>> fetched = co_await MessageService::fetchMail();
    if (!self)
        co_return;
    self->m_loading = false;
    if (!self->m_isShown())
        co_return;
    // A failed re-request says nothing new about the mail box: what the player reads stays.
    if (!fetched && self->m_answered)
        co_return;
    // If the first fetch fails, an empty list is shown, so the player sees the empty notice rather
    // than a spinner that never ends.
    self->showMail(fetched ? std::move(*fetched) : QList<MailMessage>());
}

void MailView::showMail(QList<MailMessage> mail)
{
    // After the first answer, an equal list changes nothing, so the cards and the scroll offset
    // stay as they are.
    if (m_answered && mail == m_mail)
        return;
    m_answered = true;
    m_mail = std::move(mail);
    clearColumn(m_cardColumn);
    for (const MailMessage& item : m_mail)
        m_cardColumn->addWidget(mailCard(item, m_cards));
    m_cardColumn->addStretch();
    m_pages->setCurrentWidget(m_mail.isEmpty() ? m_emptyPage : m_listPage);
}
