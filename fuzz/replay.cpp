// SPDX-License-Identifier: MIT
// Runs a fuzz target over the files and folders named on the command line, for compilers and
// builds without libFuzzer, so that the targets and their seeds stay working.
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

int replay(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(fileName));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    return 0;
}

}

int main(int argc, char *argv[])
{
    // Broken inputs warn by design; the replay only looks for crashes and sanitizer reports.
    QLoggingCategory::setFilterRules(QStringLiteral("org.lumbra.pkpass.warning=false"));
    int failures = 0;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += replay(it.next());
                ++count;
            }
        } else if (QFileInfo::exists(path)) {
            failures += replay(path);
            ++count;
        }
    }
    std::printf("Replayed %d inputs\n", count);
    return failures == 0 && count > 0 ? 0 : 1;
}
