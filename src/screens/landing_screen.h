#pragma once

#include "shell/page.h"

// The landing screen with its sign-in, guest and exit choices.
class LandingScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LandingScreen)
public:
    explicit LandingScreen(QWidget* parent = nullptr);
    ~LandingScreen() override;
};
