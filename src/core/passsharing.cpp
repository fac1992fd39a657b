// SPDX-License-Identifier: MIT
#include "passsharing_p.h"
#include "pass.h"

#include <atomic>

namespace Ticova {

namespace {

std::atomic<void (*)(Pass *)> keepHook{nullptr};
std::atomic<bool (*)(Pass *)> handOverHook{nullptr};

// Runs when the last shared_ptr goes. A pass still held by QML is left to the collector;
// otherwise it is destroyed from the event loop, since the call that dropped it may still be
// reading it further up the stack.
void release(Pass *pass)
{
    const auto handOver = handOverHook.load();
    if (handOver && handOver(pass))
        return;
    pass->deleteLater();
}

}

void PassSharing::setCollector(const Collector &collector)
{
    keepHook = collector.keep;
    handOverHook = collector.handOver;
}

std::shared_ptr<Pass> PassSharing::share(std::unique_ptr<Pass> pass)
{
    if (!pass)
        return nullptr;
    // Shared ownership and a QObject parent would be two owners.
    pass->setParent(nullptr);
    if (const auto keep = keepHook.load())
        keep(pass.get());
    return std::shared_ptr<Pass>(pass.release(), release);
}

}
