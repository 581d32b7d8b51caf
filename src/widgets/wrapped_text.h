#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

// A plain text's lines at a width, broken as screen_paint::wrapLines breaks them (Qt's own word
// wrap splits Burmese syllables and numbers), and their pitch: the line height asked for, never
// tighter than the text's own spacing, or stacked marks would touch the line below.
class WrappedLines final {
public:
    WrappedLines(QString text, QFont font, double lineHeight);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setLineHeight(double lineHeight);

    // The lines within width; one empty line for an empty text.
    const QStringList& at(double width) const;
    double pitch() const;
    int height(double width) const;
    // The widest paragraph on one line, as wide as the text ever needs.
    int widest() const;
    // The lines within area's width from its top, each aligned horizontally as asked.
    void paint(QPainter& painter, const QRectF& area, Qt::Alignment alignment) const;

private:
    void forget();
    // The text's own line height and ascent, over every face that draws it: a Burmese fallback
    // face stands far taller than the font's own metrics say.
    QPair<double, double> natural() const;

    QString m_text;
    QFont m_font;
    double m_lineHeight;
    // Wrapping a long text is costly and layouts ask for the same widths again and again.
    mutable double m_wrappedWidth = -1;
    mutable QStringList m_wrapped;
    mutable std::optional<QPair<double, double>> m_natural;
};

// Several lines of plain text in QLabel's place, wrapped between words, Burmese syllables and
// whole numbers, in its colour (the palette's window text until one is set). It is as high as
// its lines at the width the layout gives it and never widens a layout: a word wider than the
// width is cut between its syllables.
class WrappedText final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappedText)
public:
    explicit WrappedText(const QString& text, QWidget* parent = nullptr);
    ~WrappedText() override;

    const QString& text() const { return m_lines.text(); }
    void setText(const QString& text);
    void setColour(QRgb colour);
    QColor colour() const;
    // Left, centre or right, and the block of lines at the top or in the middle.
    void setAlignment(Qt::Alignment alignment);
    // A multiple of the font's pixel size.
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
    int marginsWidth() const;
    int marginsHeight() const;

    WrappedLines m_lines;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor m_colour;
};
