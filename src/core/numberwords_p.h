// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QLocale>
#include <QString>

namespace Ticova {

//! \a number in words of \a language ("forty-two", "zweiundvierzig"); empty when the number is not
//! whole, lies beyond a trillion, or the language has no words here.
QString numberInWords(double number, QLocale::Language language);

}
