#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class ImageBox;

// A network picture that never shows an error: always 270 high, fitted inside, decoded at most
// 400 px wide. A blank address or a failed load shows an empty box.
class SafeImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafeImage)
public:
    explicit SafeImage(const QString& url, QWidget* parent = nullptr);
    ~SafeImage() override;

    void setUrl(const QString& url);
    // The address loaded for url: trimmed, or nothing when blank.
    static std::optional<QString> addressOf(const QString& url);

    const ImageBox& box() const { return *m_box; }

private:
    ImageBox* m_box;
};
