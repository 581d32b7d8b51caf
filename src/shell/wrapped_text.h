#pragma once

#include <QColor>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <optional>

// Several lines of plain text in QLabel's place, broken as line_breaks::wrapLines breaks them:
// between words, Burmese syllables and whole numbers, where Qt's own word wrap splits both. It is
// as high as its lines at the width the layout gives it and never widens a layout: a word wider
// than the width is cut between its syllables. The text sits inside the contents margins, over
// a style sheet's box when the widget has a styled background.
class WrappedText final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappedText)
public:
    explicit WrappedText(const QString& text, QWidget* parent = nullptr);
    ~WrappedText() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // The palette's window text until one is set.
    void setColour(QRgb colour);
    QColor colour() const;
    // Left, centre or right, and the block of lines at the top or in the middle.
    void setAlignment(Qt::Alignment alignment);
    // A multiple of the font's pixel size; never tighter than the text's own spacing, or stacked
    // marks would touch the line below.
    void setLineHeight(double lineHeight);
    // The lines as shown at the present width.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The lines within a text width; one empty line for an empty text.
    const QStringList& linesAt(int width) const;
    int textHeight(int width) const;
    double pitch() const;
    // The text's own line height and ascent, over every face that draws it: a Burmese fallback
    // face stands far taller than the font's own metrics say.
    QPair<double, double> natural() const;
    void forgetLayout();
    int marginsWidth() const;
    int marginsHeight() const;

    QString m_text;
    double m_lineHeight = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor m_colour;
    // Wrapping a long text is costly and layouts ask for the same widths again and again.
    mutable int m_wrappedWidth = -1;
    mutable QStringList m_wrapped;
    mutable std::optional<QPair<double, double>> m_natural;
};
