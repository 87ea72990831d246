#include "kit/KeyboardLoss.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ostrovik::kit {

KeyboardLossWatch::KeyboardLossWatch(QWidget& window, std::function<void()> lost)
    : window_(window), lost_(std::move(lost))
{
    // A popup takes the keyboard without deactivating the window or taking
    // its focus, so the application's events are watched, not the window's.
    qApp->installEventFilter(this);
}

KeyboardLossWatch::~KeyboardLossWatch()
{
    qApp->removeEventFilter(this);
}

bool KeyboardLossWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    bool lost = false;
    if (watched == &window_) {
        lost = type == QEvent::WindowDeactivate || type == QEvent::FocusOut;
    } else if (type == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        lost = widget->isWindow() && widget->windowType() == Qt::Popup;
    }
    if (lost)
        lost_();
    return false;
}

} // namespace ostrovik::kit
