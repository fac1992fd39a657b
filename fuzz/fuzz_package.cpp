// SPDX-License-Identifier: MIT
// Input: the bytes of a pass package, or of a bundle of them.
#include "exercise.h"

#include <Ticova/passes.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::unique_ptr<Ticova::Pass> pass{Ticova::Pass::fromData(bytes)})
        exercisePass(*pass);
    if (const std::unique_ptr<Ticova::Passes> bundle{Ticova::Passes::fromData(bytes)}) {
        for (const QString &name : bundle->entries())
            bundle->passData(name);
    }
    return 0;
}
