/*
 * Builds the customer-service dialog's content: a column of tab buttons beside a page box whose
 * stacked layout holds the questions, chat, feedback and mail pages in Tab order. open wraps the
 * content in a DialogFrame, and once the frame reports an open handle, attach stores it. isShown
 * is read by the chat and mail views and by feedback submission, and is true only while that
 * stored handle is open. Chat is the tab selected at construction; attach starts the chat, and the
 * handle's closed result stops it. Posting feedback is a coroutine that checks, after its await,
 * that the dialog still exists and is shown before touching it.
 */
#include "screens/dialogs/service/service_dialog.h"

#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/chat_view.h"
#include "screens/dialogs/service/style.h"
#include "screens/dialogs/service/texts.h"
#include "screens/dialogs/service/widgets.h"
#include "services/message_service.h"
#include "shell/wrapped_text.h"
#include "widgets/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using service_widgets::css;
namespace style = service_style;
namespace texts = service_texts;

namespace {

// type is the Qt class selector, so the rule styles only widgets of that class and is shared by
// the one-line contact fields and the multi-line feedback box.
QString fieldStyle(const char* type)
{
    return QStringLiteral("%1 { color: white; background: %2; border: 1px solid %3; border-radius: 6px;"
                          " padding: 4px 8px; font-size: 12pt; }")
        .arg(QLatin1String(type), css(style::kFieldFill), css(0x80FFFF00));
}

// The fixed height keeps both contact rows at style's row height, whatever the font gives.
QLineEdit* contactField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFixedHeight(style::kFieldRowHeight);
    field->setStyleSheet(fieldStyle("QLineEdit"));
    return field;
}

} // namespace

// m_pages is made without a parent and takes one when set as pageStack's layout. The chat and mail
// views get isShown as a callback, so they can ask whether the dialog is still open.
ServiceDialog::ServiceDialog(int screenWidth, QWidget* parent)
    : QWidget(parent), m_titleSize(tabTitleSize(screenWidth)), m_pages(new QStackedLayout),
      m_chat(new ChatView([this] { return isShown(); })), m_mail(new MailView([this] { return isShown(); }))
{
    auto* tabColumn = new QWidget(this);
    tabColumn->setObjectName(QStringLiteral("tabColumn"));
    tabColumn->setStyleSheet(
        QStringLiteral("QWidget#tabColumn { border-right: 1.5px solid %1; }").arg(css(0x80FFFF00)));
    auto* tabs = new QVBoxLayout(tabColumn);
    tabs->setContentsMargins(0, 0, 8, 0);
    tabs->setSpacing(6);
    // Each button captures its own index i, which selectTab uses as the page index. The kTabTitles
    // order must therefore match the Tab enum and the page order added below.
    for (int i = 0; i < texts::kTabTitles.size(); ++i) {
        auto* tab = new QPushButton(texts::kTabTitles.at(i), tabColumn);
        tab->setCursor(Qt::PointingHandCursor);
        tabs->addWidget(tab);
        m_tabs.append(tab);
        connect(tab, &QPushButton::clicked, this, [this, i] {
            HomeDialogs::playSound(this);
            selectTab(i);
        });
    }
    tabs->addStretch();

    auto* pageBox = new QWidget(this);
    pageBox->setObjectName(QStringLiteral("pageBox"));
    pageBox->setAttribute(Qt::WA_StyledBackground);
    pageBox->setStyleSheet(
        QStringLiteral("QWidget#pageBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(css(0xCC3A0000), css(0x80FFFF00)));
    auto* pageMargins = new QVBoxLayout(pageBox);
    pageMargins->setContentsMargins(style::kPageMargin, style::kPageMargin, style::kPageMargin,
                                    style::kPageMargin);
    auto* pageStack = new QWidget(pageBox);
    pageStack->setLayout(m_pages);
    pageMargins->addWidget(pageStack);
    // The pages go in Tab enum order (Questions, Chat, Feedback, Mail) because selectTab passes
    // the tab number straight to setCurrentIndex.
    m_pages->addWidget(buildQuestionsPage());
    m_pages->addWidget(m_chat);
    m_pages->addWidget(buildFeedbackPage());
    m_pages->addWidget(m_mail);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kTabsGap);
    row->addWidget(tabColumn, style::kTabsWeight);
    row->addWidget(pageBox, style::kPageWeight);

    // Every chat reload redraws the dialog, and with it the mail page while it is selected.
    connect(m_chat, &ChatView::reloaded, this, [this] {
        if (m_selected == Mail)
            m_mail->reload();
    });
    // m_selected starts as Chat, so the chat tab is highlighted and its page shown when the dialog
    // first appears.
    styleTabs();
    m_pages->setCurrentIndex(m_selected);
}

ServiceDialog::~ServiceDialog() = default;

DialogHandle ServiceDialog::open(QWidget* context)
{
    // The content is parented to the frame's content area and fills it with no margins; the handle
    // comes from DialogFrame::open.
    auto* frame = new DialogFrame(dialog_frames::customerService(), texts::kServiceTitle);
    auto* dialog = new ServiceDialog(context->window()->width(), frame->contentArea());
    auto* fill = new QVBoxLayout(frame->contentArea());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(dialog);
    const DialogHandle handle = DialogFrame::open(context, frame);
    // If the frame did not open, attach is skipped, so the chat is never started and isShown stays
    // tied to a handle that was never set.
    if (handle.isOpen())
        dialog->attach(handle);
    return handle;
}

// A screen width at or above kWideScreen gets kTabTitleWide, anything narrower gets
// kTabTitleNarrow; the size is fixed for the dialog's life.
int ServiceDialog::tabTitleSize(int screenWidth)
{
    return screenWidth >= style::kWideScreen ? style::kTabTitleWide : style::kTabTitleNarrow;
}

void ServiceDialog::attach(const DialogHandle& handle)
{
    m_handle = handle;
    // The chat page is built first, as it is the tab shown at opening.
    m_chat->start();
    // The closed continuation may run after this widget has been destroyed with its frame. The
    // QPointer is null then, and stopping the chat is skipped.
    QPointer<ServiceDialog> self(this);
    m_handle.closed().then(this, [self](const QVariant&) {
        if (self)
            self->m_chat->stop();
    });
}

void ServiceDialog::selectTab(int tab)
{
    // The selection is recorded before restyling, since styleTabs reads m_selected. The chat is
    // started only if it has not been started yet, for example when a tab is picked before attach.
    // Mail reloads on every selection, including picking Mail again.
    m_selected = tab;
    styleTabs();
    m_pages->setCurrentIndex(tab);
    if (tab == Chat && !m_chat->isStarted())
        m_chat->start();
    if (tab == Mail)
        m_mail->reload();
}

// Exactly the button whose index equals m_selected gets the gold gradient with black text; every
// other button gets the yellow-on-dark style. All use m_titleSize.
void ServiceDialog::styleTabs()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = i == m_selected;
        m_tabs[i]->setStyleSheet(
            selected
                ? QStringLiteral(
                      "QPushButton { color: black; text-align: left; padding: 8px 10px;"
                      " border: 1px solid white; border-radius: 6px; font-size: %1pt; font-weight: bold;"
                      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
                      .arg(m_titleSize)
                      .arg(css(style::kGold), css(style::kGoldDeep))
                : QStringLiteral("QPushButton { color: %1; text-align: left; padding: 8px 10px; border: none;"
                                 " border-radius: 6px; font-size: %2pt; font-weight: bold; background: %3; }")
                      .arg(css(style::kYellowAccent))
                      .arg(m_titleSize)
                      .arg(css(0xCC5A0000)));
    }
}

QWidget* ServiceDialog::buildQuestionsPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } ") +
                          service_widgets::scrollBarStyle());
    scroll->viewport()->setAutoFillBackground(false);
    WrappedText* text =
        service_widgets::wrappedText(texts::kFaqLines.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                     style::kYellowAccent, 13, QFont::Bold, nullptr);
    text->setObjectName(QStringLiteral("faqText"));
    text->setLineHeight(style::kFaqLineHeight);
    scroll->setWidget(text);
    // The scroll area fills its widget with the window colour; the page box shows through.
    text->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // This button leads into the chat. It goes through selectTab, so the highlight, the page and a
    // lazy chat start all happen just as for a tab click.
    m_contactOnline = service_widgets::gradientButton(texts::kContactOnline, 0xFF9C27B0, 0xFF6A1B9A,
                                                      0xFFFFFFFF, 13, QFont::Bold, page, 0xFFFFFFFF);
    column->addWidget(m_contactOnline);
    connect(m_contactOnline, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        selectTab(Chat);
    });
    return page;
}

QWidget* ServiceDialog::buildFeedbackPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(service_widgets::label(texts::kFeedbackPrompt, 0xB3FFFFFF, 12, QFont::Bold, page));
    m_feedback = new QPlainTextEdit(page);
    m_feedback->setPlaceholderText(texts::kFeedbackHint);
    m_feedback->setStyleSheet(fieldStyle("QPlainTextEdit"));
    column->addWidget(m_feedback, 1);

    auto* photoRow = new QHBoxLayout;
    photoRow->addWidget(service_widgets::label(texts::kPhotoUpload, 0xFFFFFFFF, 12, QFont::Bold, page));
    QPushButton* photo = service_widgets::gradientButton(texts::kAddPhoto, 0xFFD32F2F, 0xFFB71C1C, 0xFFFFFFFF,
                                                         10, QFont::Bold, page);
    connect(photo, &QPushButton::clicked, this, [this] { HomeDialogs::playSound(this); });
    photoRow->addWidget(photo);
    photoRow->addStretch();
    column->addLayout(photoRow);

    m_contactName = contactField(page);
    m_contact = contactField(page);
    service_widgets::addLabelledRows(
        column,
        {{service_widgets::label(texts::kActualName, 0xFFFFFFFF, 12, QFont::Bold, page), m_contactName},
         {service_widgets::label(texts::kContact, 0xFFFFFFFF, 12, QFont::Bold, page), m_contact}},
        style::kLabelWidth);

    m_submit = service_widgets::gradientButton(texts::kSubmit, 0xFF00E676, 0xFF00C853, 0xFFFFFFFF, 13,
                                               QFont::Bold, page, 0xFFB9F6CA);
    m_submit->setMinimumWidth(140);
    // The spinner is a child of the submit button, so it is drawn on top of it; it stays hidden
    // until a post is in flight.
    m_submitSpinner = new BusySpinner(QColor(Qt::white), 20, m_submit);
    m_submitSpinner->hide();
    column->addWidget(m_submit, 0, Qt::AlignHCenter);
    // m_submitting stays true for the whole post, so further clicks while one is in flight send
    // nothing.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!m_submitting)
            submitFeedback();
    });
    return page;
}

// The text is cleared so that only the spinner shows. The spinner is recentred on each call
// because the button may have been resized. For example, a 140-wide button with a 20-wide spinner
// puts it at x = 60.
void ServiceDialog::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setText(submitting ? QString() : texts::kSubmit);
    m_submitSpinner->move((m_submit->width() - m_submitSpinner->width()) / 2,
                          (m_submit->height() - m_submitSpinner->height()) / 2);
    m_submitSpinner->setVisible(submitting);
}

// A message that is empty after trimming gets a notice and nothing is posted; the submitting state
// is left unchanged.
QCoro::Task<> ServiceDialog::submitFeedback()
{
    const QString message = m_feedback->toPlainText().trimmed();
    if (message.isEmpty()) {
        service_widgets::showMessage(this, texts::kFeedbackEmpty);
        co_return;
    }
    setSubmitting(true);
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    // With nobody signed in, the post carries an empty user id; the name and contact are sent
    // trimmed and may also be empty.
    QString userId = user ? user->id() : QString();
    QString name = m_contactName->text().trimmed();
    QString contact = m_contact->text().trimmed();
    // While the post is awaited, the dialog may be closed or deleted. self and isShown are checked
    // before any member is touched, and if either fails, nothing more is done.
    QPointer<ServiceDialog> self(this);
    const FeedbackOutcome outcome = co_await MessageService::postFeedback(
        std::move(userId), message, std::move(name), std::move(contact));
    if (!self || !self->isShown())
        co_return;
    // Submitting is cleared before the outcome is shown, so after a failure the button is usable
    // again with the typed text still in place.
    self->setSubmitting(false);
    if (outcome == FeedbackOutcome::Sent) {
        service_widgets::showMessage(self, texts::kFeedbackSent, QColor::fromRgba(style::kSuccessGreen),
                                     QColor(Qt::white));
        // On success, the notice is shown and then the dialog's own handle closes it, which also
        // stops the chat through the continuation set in attach.
        self->m_handle.close();
        co_return;
    }
    // A post that got no reply was not delivered either: the typed text stays for another try.
    service_widgets::showMessage(self, texts::kFeedbackFailed, QColor::fromRgba(style::kFailureRed),
                                 QColor(Qt::white));
}
