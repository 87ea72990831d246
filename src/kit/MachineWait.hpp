#pragma once

#include <functional>
#include <memory>

#include <QObject>

namespace ostrovik::kit {

class InputHold;

/// The machine waiting inside a run for its user (its tape-load dialog and
/// the load after it). While it waits, the keys of the desktop's keyboard
/// are let go in the machine (their releases go to the dialog), every window
/// open when the wait began takes no input, and whoever else would load,
/// reset or run the machine hears of it and waits too. Waits may nest; only
/// the outermost counts.
class MachineWait final : public QObject {
    Q_OBJECT
public:
    /// @p letGoOfKeys releases the keys the desktop's keyboard holds down in
    /// the machine.
    explicit MachineWait(std::function<void()> letGoOfKeys, QObject* parent = nullptr);
    ~MachineWait() override;
    MachineWait(const MachineWait&) = delete;
    MachineWait& operator=(const MachineWait&) = delete;

    void begin();
    void end();

signals:
    /// The machine began (true) or ended (false) waiting; nothing may load,
    /// reset or run it meanwhile.
    void changed(bool waiting);

private:
    std::function<void()> letGoOfKeys_;
    int depth_ = 0;
    std::unique_ptr<InputHold> hold_;
};

} // namespace ostrovik::kit
