#pragma once

#include <functional>

#include <QObject>

class QEvent;
class QWidget;

namespace ostrovik::kit {

/// Calls its callback whenever a window stops receiving the keyboard, so
/// that the keys it holds down can be let go, as their releases then go
/// elsewhere: the window is deactivated (another window clicked or raised,
/// a dialog opened, the desktop switching windows), the focus leaves it, or
/// a popup (a menu) takes the keyboard. Make it a member of the window,
/// after what the callback uses, so that it goes before that does.
class KeyboardLossWatch final : public QObject {
public:
    KeyboardLossWatch(QWidget& window, std::function<void()> lost);
    ~KeyboardLossWatch() override;
    KeyboardLossWatch(const KeyboardLossWatch&) = delete;
    KeyboardLossWatch& operator=(const KeyboardLossWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> lost_;
};

} // namespace ostrovik::kit
