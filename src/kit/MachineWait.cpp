#include "kit/MachineWait.hpp"

#include "kit/InputHold.hpp"

namespace ostrovik::kit {

MachineWait::MachineWait(std::function<void()> letGoOfKeys, QObject* parent)
    : QObject(parent), letGoOfKeys_(std::move(letGoOfKeys))
{
}

MachineWait::~MachineWait() = default;

void MachineWait::begin()
{
    if (depth_++ > 0)
        return;
    letGoOfKeys_();
    // The windows open now are held before the dialog opens, so that the
    // dialog and the boxes of the load after it are not.
    hold_ = std::make_unique<InputHold>();
    emit changed(true);
}

void MachineWait::end()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    hold_.reset();
    emit changed(false);
}

} // namespace ostrovik::kit
