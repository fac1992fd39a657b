// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "pass.h"
#include "pass_p.h"

#include <memory>

namespace Ticova {

//! How a Field, Barcode or Seat refers to the Pass that made it, without owning it. A QML
//! delegate can hold a value after its model dropped the pass; the pass clears the anchor it
//! shares with its values when it is destroyed, so such a value reads like one made without a
//! pass instead of reading freed memory. While the pass lives, reading it costs two loads.
class PassRef
{
public:
    PassRef() = default;
    PassRef(const Pass *pass)
        : m_anchor(pass ? PassPrivate::get(pass)->anchor : nullptr)
    {
    }

    const Pass *data() const { return m_anchor ? *m_anchor : nullptr; }
    operator const Pass *() const { return data(); }

private:
    std::shared_ptr<const Pass *const> m_anchor;
};

}
