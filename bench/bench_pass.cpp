// SPDX-License-Identifier: MIT
// Costs of what a pass viewer does: loading a package, looking up images, formatting fields.
#include "../tests/testpass.h"

#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Ticova;

namespace {

QByteArray samplePackage()
{
    QFile file(QStringLiteral(TICOVA_SAMPLE_PASS));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void loadSample(benchmark::State &state)
{
    const QByteArray package = samplePackage();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::unique_ptr<Pass>(Pass::fromData(package)));
}
BENCHMARK(loadSample);

// A request far above any density a package holds, on a pass that has decoded nothing yet.
void logoAtAbsurdDensity(benchmark::State &state)
{
    const QByteArray package
        = passPackage(R"({"generic": {}})", {TestZip::file(QStringLiteral("logo.png"), encodedImage(16, 16))});
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<Pass> pass(Pass::fromData(package));
        state.ResumeTiming();
        benchmark::DoNotOptimize(pass->logo(unsigned(state.range(0))));
    }
}
BENCHMARK(logoAtAbsurdDensity)->Arg(3)->Arg(1000000)->Arg(4294967295);

void cachedLogo(benchmark::State &state)
{
    const std::unique_ptr<Pass> pass(Pass::fromData(samplePackage()));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->logo(2));
}
BENCHMARK(cachedLogo);

void fieldDisplayStrings(benchmark::State &state)
{
    const std::unique_ptr<Pass> pass(Pass::fromData(samplePackage()));
    for (auto _ : state) {
        for (const Field &field : pass->fields())
            benchmark::DoNotOptimize(field.valueDisplayString());
    }
}
BENCHMARK(fieldDisplayStrings);

void bundleEntries(benchmark::State &state)
{
    TestZip bundle;
    const QByteArray package = samplePackage();
    for (int i = 0; i < 8; ++i)
        bundle.addFile(QStringLiteral("pass%1.pkpass").arg(i), package, TestZip::Stored);
    const std::unique_ptr<Passes> passes(Passes::fromData(bundle.data()));
    for (auto _ : state) {
        for (const QString &name : passes->entries())
            benchmark::DoNotOptimize(passes->passData(name));
    }
}
BENCHMARK(bundleEntries);

}

BENCHMARK_MAIN();
