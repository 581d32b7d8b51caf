#pragma once

#include <QWidget>

class QApplication;

// The root window of the client.
class VelmoraApp final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VelmoraApp)
public:
    explicit VelmoraApp(QWidget* parent = nullptr);
    ~VelmoraApp() override;
};

// The start-up sequence: installs the platform, bounds the picture cache, shows the root window.
int runVelmora(QApplication& application);
