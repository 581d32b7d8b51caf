#pragma once

#include <QString>
#include <QWidget>

class DialogFrame;
class QPushButton;

// The withdrawal table: its headings and paging controls, always without records.
class WithdrawRecordDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WithdrawRecordDialog)
public:
    explicit WithdrawRecordDialog(DialogFrame* frame);
    ~WithdrawRecordDialog() override;

    static WithdrawRecordDialog* open(QWidget* context);
    // One heading cell taking share parts of the row; all but the last have a right border.
    static QWidget* buildTableHeader(const QString& text, int share, bool isLast = false, QWidget* parent = nullptr);

    DialogFrame* frame() const { return m_frame; }
    QPushButton* nextPageButton() const { return m_next; }
    QPushButton* previousPageButton() const { return m_previous; }

private:
    DialogFrame* m_frame;
    QPushButton* m_next;
    QPushButton* m_previous;
};
