#pragma once

#include <functional>

class QWidget;

// Esc anywhere in the window runs its own close or cancel command; without
// one given, it closes the window.
void CloseOnEscape(QWidget* window, std::function<void()> command = {});
