// SPDX-License-Identifier: MIT
#pragma once
// Not public API: a private helper of the card module.

namespace CardTranslation {

//! Makes the card module's catalogue for the default locale the application's, in place of the one
//! an earlier locale brought; English, the cards' own language, needs none.
void followDefaultLocale();

}
