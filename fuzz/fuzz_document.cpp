// SPDX-License-Identifier: MIT
// Input: a pass.json document, optionally followed by a NUL byte and an English pass.strings
// catalogue. Both are packed into a well-formed package, so that mutations reach the JSON
// repair, the catalogue scanner and the accessors instead of the ZIP reader.
#include "../tests/testzip.h"
#include "exercise.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    TestZip package;
    package.addFile(QStringLiteral("pass.json"), split < 0 ? input : input.left(split), TestZip::Stored);
    if (split >= 0)
        package.addFile(QStringLiteral("en.lproj/pass.strings"), input.mid(split + 1), TestZip::Stored);
    if (const std::unique_ptr<Ticova::Pass> pass{Ticova::Pass::fromData(package.data())})
        exercisePass(*pass);
    return 0;
}
