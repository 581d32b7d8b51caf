/*
 * Builds the withdrawal record dialog inside a DialogFrame: a bordered table with a gradient row
 * of six headings over a centred no-records label, and a footer with a per-day note and next and
 * previous page buttons. The constructor hides the widget itself and puts everything the player
 * sees into the frame's content area and bottom band. open creates the frame and the dialog, and
 * returns null when the frame does not report itself open.
 */
#include "screens/dialogs/money/withdraw_record_dialog.h"

#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/style.h"
#include "shell/wrapped_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace money_style;
namespace mw = money_widgets;

namespace {

constexpr int kHeadingHeight = 40;
constexpr int kFooterGap = 15;

// Both page buttons share this look, and the fixed height of 30 fits them inside the footer's
// 34-high row.
QPushButton* pageButton(const QString& text, QWidget* parent)
{
    QPushButton* b = mw::button(text, kGoldTop, kGoldBottom, dialog_style::kWhite, 0xFF000000, 12, parent);
    b->setFixedHeight(30);
    return b;
}

} // namespace

// m_next and m_previous are made with this widget as parent in the initializer list, so the
// getters work at once; they are moved into the footer further down.
WithdrawRecordDialog::WithdrawRecordDialog(DialogFrame* frame)
    : QWidget(frame), m_frame(frame), m_next(pageButton(money_texts::kNextPage, this)),
      m_previous(pageButton(money_texts::kPreviousPage, this))
{
    hide();
    auto* table = new QWidget(frame->contentArea());
    table->setObjectName(QStringLiteral("recordTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    table->setStyleSheet(QStringLiteral("#recordTable { background: %1; border: 1px solid %2; }")
                             .arg(mw::hex(kPanelFill), mw::rgba(dialog_style::kYellowAccentHalf)));
    auto* area = new QVBoxLayout(frame->contentArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(table);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* headings = new QWidget(table);
    headings->setObjectName(QStringLiteral("headings"));
    headings->setAttribute(Qt::WA_StyledBackground);
    headings->setFixedHeight(kHeadingHeight);
    headings->setStyleSheet(
        QStringLiteral("#headings { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
            .arg(mw::hex(kHeaderTop), mw::hex(kHeaderBottom)));
    auto* row = new QHBoxLayout(headings);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The shares add up to 14 parts, so for example the code column gets 3/14 of the row's width
    // and the time column 2/14.
    const std::pair<QString, int> cells[] = {
        {money_texts::kHeadTime, 2},   {money_texts::kHeadCode, 3},   {money_texts::kHeadAmount, 2},
        {money_texts::kHeadTransfer, 3}, {money_texts::kHeadStatus, 2}, {money_texts::kHeadOperation, 2},
    };
    // Only the cell whose index is the last one, i + 1 == 6, is marked last, so it is the only
    // heading drawn without a right border.
    for (std::size_t i = 0; i < std::size(cells); ++i)
        row->addWidget(buildTableHeader(cells[i].first, cells[i].second, i + 1 == std::size(cells), headings));
    column->addWidget(headings);
    QLabel* empty = mw::label(money_texts::kNoRecords, dialog_style::kWhite54, 16, false, table);
    empty->setAlignment(Qt::AlignCenter);
    // Stretch 1 gives the label all the table height left under the 40-high headings, so the text
    // sits in the middle of the empty area.
    column->addWidget(empty, 1);

    // The footer row sits in the band below the table, 15 from the dialog's edges.
    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(mw::label(money_texts::kRecordsPerDay, dialog_style::kWhite70, 12, false, footer));
    line->addStretch();
    m_next->setParent(footer);
    m_previous->setParent(footer);
    line->addWidget(m_next);
    line->addSpacing(10);
    line->addWidget(m_previous);
    footer->setFixedHeight(34);
    // Page buttons have no action and play nothing.
    frame->setBottomButton(footer, kFooterGap, true);
}

WithdrawRecordDialog::~WithdrawRecordDialog() = default;

WithdrawRecordDialog* WithdrawRecordDialog::open(QWidget* context)
{
    auto* frame = new DialogFrame(dialog_frames::withdrawRecord(), money_texts::kRecordTitle);
    auto* dialog = new WithdrawRecordDialog(frame);
    if (!DialogFrame::open(context, frame).isOpen())
        return nullptr;
    return dialog;
}

QWidget* WithdrawRecordDialog::buildTableHeader(const QString& text, int share, bool isLast, QWidget* parent)
{
    WrappedText* cell = mw::wrappedText(text, dialog_style::kWhite, 12, true, parent);
    // With an Ignored horizontal policy the heading's own text width plays no part, so the row is
    // split by the stretch shares alone.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHorizontalStretch(share);
    cell->setSizePolicy(policy);
    cell->setObjectName(QStringLiteral("headCell"));
    cell->setAttribute(Qt::WA_StyledBackground);
    cell->setStyleSheet(
        QStringLiteral("#headCell { background: transparent; border-right: %1; }")
            .arg(isLast ? QStringLiteral("none") : QStringLiteral("1.5px solid rgba(0, 0, 0, 138)")));
    return cell;
}
