#pragma once

#include "shell/page.h"

// The home hall: top bar, game lobby and the hall's buttons.
class HomeScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeScreen)
public:
    explicit HomeScreen(QWidget* parent = nullptr);
    ~HomeScreen() override;
};
