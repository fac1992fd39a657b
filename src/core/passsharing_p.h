// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include "ticova_export.h"

#include <memory>

namespace Ticova {

class Pass;

/*!
    Shares a loaded pass between the application's C++ code and its QML engines, so that neither
    destroys it while the other still holds it. C++ holds a pass through a std::shared_ptr; QML
    holds it through the engine's collector. The QML module installs the engine's part when an
    engine first imports it; without it, the last shared_ptr destroys the pass.
*/
class TICOVA_EXPORT PassSharing
{
public:
    struct Collector
    {
        //! Keeps the collector off a pass that C++ still holds, whatever QML was handed.
        void (*keep)(Pass *pass) = nullptr;
        //! Called when C++ lets go of a pass; true when an engine holds it and now owns it.
        bool (*handOver)(Pass *pass) = nullptr;
    };

    static void setCollector(const Collector &collector);
    //! Takes \a pass over; when the last copy goes, the pass is handed to QML or destroyed.
    static std::shared_ptr<Pass> share(std::unique_ptr<Pass> pass);
};

}
