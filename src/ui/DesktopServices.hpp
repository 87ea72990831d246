#pragma once

#include "machine/Keyboard.hpp"
#include "machine/Paste.hpp"

#include <string>

class QDropEvent;

namespace ostrovik::ui {

/// The desktop clipboard as Windows-1251 text with CR LF line ends, as the
/// original platform's clipboard holds it (this desktop's text ends lines
/// with LF alone, which presses no key). A character the code page lacks
/// arrives as "?", as the original platform converts it, so it keeps its
/// place in the text and its step of the progress.
class DesktopClipboard final : public machine::ClipboardText {
public:
    std::optional<std::string> text() override;
};

/// A drag or drop of files onto a window that only reads them: one whose
/// first item is a local file (named in the bytes the file system names it
/// by) and that offers a copy is taken as a copy,
/// never a move, so the program the file came from keeps its original; that
/// file's path is returned. Any other is refused, and the path is empty.
std::string takeDroppedFileAsCopy(QDropEvent& event);

/// The machine's view of the windows' keyboard layout.
machine::KeyboardLayout& desktopKeyboardLayout();

} // namespace ostrovik::ui
