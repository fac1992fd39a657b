// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include <chrono>

namespace Ticova {

/*!
    \brief The spans that Relevance and the wallet's order both work with.
*/
namespace RelevanceSpans {

/*!
    How long before and after a single date the pass counts as relevant.
*/
inline constexpr std::chrono::hours singleDateMargin(2);

/*!
    How long before one of its windows a dated pass counts as relevant near its places: a
    traveller reaches the airport, a fan the stadium, well before the pass's own time.
*/
inline constexpr std::chrono::hours placeLead(24);

}

}
