#pragma once

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace ostrovik::test {

/// What a window answered a drag and its drop: what the desktop's
/// drag-and-drop protocol tells the program the files came from (on X11,
/// XdndStatus and XdndFinished). A file manager deletes its original after
/// a drop finished as a move.
struct DropAnswer {
    bool dragAccepted = false;
    Qt::DropAction dragAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

/// Drags @p urls over the middle of @p window and drops them there, entering
/// Qt where the desktop's drag-and-drop does. The source offers @p offered;
/// @p modifiers pick the action it proposes (Shift a move, as in a file
/// manager).
inline DropAnswer dropOnWindow(QWidget& window, const QList<QUrl>& urls, Qt::DropActions offered,
                               Qt::KeyboardModifiers modifiers)
{
    QMimeData mime;
    mime.setUrls(urls);
    QWindow* const handle = window.windowHandle();
    const QPoint middle = window.rect().center();
    const QPlatformDragQtResponse drag =
        QWindowSystemInterface::handleDrag(handle, &mime, middle, offered, Qt::LeftButton, modifiers);
    const QPlatformDropQtResponse drop =
        QWindowSystemInterface::handleDrop(handle, &mime, middle, offered, Qt::LeftButton, modifiers);
    return {drag.isAccepted(), drag.acceptedAction(), drop.isAccepted(), drop.acceptedAction()};
}

} // namespace ostrovik::test
