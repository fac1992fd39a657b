// SPDX-License-Identifier: MIT
// What a wallet of many passes costs: opening it and showing its first screen against loading
// every pass, importing, and the memory of the open wallet. The wallet is built once, in a
// temporary folder, from generated passes. A reporter prints the figures that matter at the end.
#include <Ticova/passloader.h>
#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include "../tests/testzip.h"
#include "tablereporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

int walletPasses = 10000;
constexpr int firstScreen = 20;
constexpr int importBatch = 100;
// Passes imported as separate files, and as one bundle of the same packages.
int manyFiles = 1000;

// A boarding pass of some substance: fields on both sides and a relevant date.
QByteArray package(int serial, const QString &type = u"pass.org.example.bench"_s)
{
    QJsonObject json;
    json.insert(u"formatVersion"_s, 1);
    json.insert(u"passTypeIdentifier"_s, type);
    json.insert(u"serialNumber"_s, QString::number(serial));
    json.insert(u"teamIdentifier"_s, u"TEAM"_s);
    json.insert(u"organizationName"_s, QString(u"Carrier "_s + QString::number(serial % 37)));
    json.insert(u"description"_s, QString(u"Ticket "_s + QString::number(serial)));
    json.insert(u"relevantDate"_s, QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(serial * 3600LL).toString(Qt::ISODate));
    json.insert(u"backgroundColor"_s, u"rgb(20, 40, 90)"_s);
    QJsonArray fields;
    for (int i = 0; i < 8; ++i) {
        QJsonObject field;
        field.insert(u"key"_s, QString(u"k"_s + QString::number(i)));
        field.insert(u"label"_s, QString(u"Label "_s + QString::number(i)));
        field.insert(u"value"_s, QString(u"Value "_s + QString::number(serial * 8 + i)));
        fields.append(field);
    }
    QJsonObject style;
    style.insert(u"transitType"_s, u"PKTransitTypeTrain"_s);
    style.insert(u"backFields"_s, fields);
    json.insert(u"boardingPass"_s, style);
    return TestZip()
        .addFile(u"pass.json"_s, QJsonDocument(json).toJson(QJsonDocument::Compact))
        .addFile(u"icon.png"_s, QByteArray(2048, 'i'), TestZip::Stored)
        .data();
}

//! The wallet that the benchmarks open, built on first use.
QString sharedWallet()
{
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        built = true;
        // One bundle, as a backup is restored: the wallet imports it in batches.
        TestZip bundle;
        for (int i = 0; i < walletPasses; ++i)
            bundle.addFile(QString::number(i) + u".pkpass"_s, package(i), TestZip::Stored);
        Wallet wallet(dir.path());
        wallet.open();
        wallet.importData(bundle.data());
        // A wallet is opened long after its last change; one opened at once compares the folder's
        // file names with the index, since a change in the same tick of the folder's clock could
        // hide behind its time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        Wallet settled(dir.path());
        settled.open();
    }
    return dir.path();
}

long residentBytes()
{
    long size = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

// Opens the wallet and reads the roles of the rows a first screen shows.
void openFirstScreen(benchmark::State &state)
{
    const QString dir = sharedWallet();
    for (auto _ : state) {
        auto wallet = std::make_unique<Wallet>(dir);
        wallet->open();
        auto model = std::make_unique<WalletModel>();
        model->setWallet(wallet.get());
        for (int row = 0; row < std::min(firstScreen, model->rowCount()); ++row) {
            const QModelIndex index = model->index(row);
            benchmark::DoNotOptimize(index.data(WalletModel::OrganizationNameRole));
            benchmark::DoNotOptimize(index.data(WalletModel::NextRelevantDateRole));
        }
        // Closing is not part of showing the first screen: SQLite folds its log into the index then.
        state.PauseTiming();
        model.reset();
        wallet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reads the roles of the rows a first screen shows.
void showFirstScreen(const WalletModel &model)
{
    for (int row = 0; row < std::min(firstScreen, model.rowCount()); ++row) {
        const QModelIndex index = model.index(row);
        benchmark::DoNotOptimize(index.data(WalletModel::OrganizationNameRole));
        benchmark::DoNotOptimize(index.data(WalletModel::NextRelevantDateRole));
    }
}

// The first screen of a wallet that is open already: what a view costs once the index is read.
void firstScreenOfOpenWallet(benchmark::State &state)
{
    Wallet wallet(sharedWallet());
    wallet.open();
    for (auto _ : state) {
        WalletModel model;
        model.setWallet(&wallet);
        showFirstScreen(model);
    }
}
BENCHMARK(firstScreenOfOpenWallet)->UseRealTime()->Unit(benchmark::kMillisecond);

// One keystroke in a search field whose text matches every pass, and the first screen after it.
void filterKeystroke(benchmark::State &state)
{
    Wallet wallet(sharedWallet());
    wallet.open();
    WalletModel model;
    model.setWallet(&wallet);
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        model.setFilter(longer ? u"ticket"_s : u"ticke"_s);
        showFirstScreen(model);
    }
}
BENCHMARK(filterKeystroke)->UseRealTime()->Unit(benchmark::kMillisecond);

// A view scrolled from the top to the end of the order, a page of 50 at a time: every pass, and a
// filter that matches every pass. Each round is at another moment, so nothing read before helps.
void scrollToEnd(benchmark::State &state)
{
    Wallet wallet(sharedWallet());
    wallet.open();
    const QString filter = state.range(0) ? u"ticket"_s : QString();
    QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        now = now.addMSecs(1);
        for (int offset = 0; offset < walletPasses; offset += 50)
            benchmark::DoNotOptimize(wallet.orderedPage(now, filter, offset, 50));
    }
}
BENCHMARK(scrollToEnd)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// What an application without an index does at every start: load every package in the folder.
void loadAllPasses(benchmark::State &state)
{
    const QDir dir(sharedWallet() + u"/passes"_s);
    const QStringList files = dir.entryList(QDir::Files);
    for (auto _ : state) {
        PassLoader loader;
        for (const QString &file : files)
            benchmark::DoNotOptimize(loader.loadFile(dir.filePath(file)));
    }
}
BENCHMARK(loadAllPasses)->UseRealTime()->Unit(benchmark::kMillisecond);

// New passes into a wallet that holds the shared ones already: each a file and a transaction.
void importPasses(benchmark::State &state)
{
    QTemporaryDir dir;
    Wallet wallet(dir.path());
    wallet.open();
    int serial = 0;
    for (auto _ : state) {
        for (int i = 0; i < importBatch; ++i)
            benchmark::DoNotOptimize(wallet.importData(package(serial++)));
    }
    state.SetItemsProcessed(state.iterations() * importBatch);
}
BENCHMARK(importPasses)->UseRealTime()->Unit(benchmark::kMillisecond);

// An open right after the wallet's own write (a pass added, then removed, by turns), which reads the
// index alone when the write recorded the folder as it left it.
void openAfterOwnWrite(benchmark::State &state)
{
    const QString dir = sharedWallet();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Wallet writer(dir);
            writer.open();
            if (round++ % 2 == 0)
                writer.importData(package(walletPasses + 1));
            else
                writer.remove(u"pass.org.example.bench"_s, QString::number(walletPasses + 1));
        }
        state.ResumeTiming();
        auto wallet = std::make_unique<Wallet>(dir);
        wallet->open();
        benchmark::DoNotOptimize(wallet->isOpen());
        state.PauseTiming();
        wallet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openAfterOwnWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

//! manyFiles package files in a folder of their own, and one bundle of the same packages.
const QString &packageFiles()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        written = true;
        TestZip bundle;
        for (int i = 0; i < manyFiles; ++i) {
            const QByteArray data = package(i, u"pass.org.example.files"_s);
            QFile file(dir.filePath(QString::number(i) + u".pkpass"_s));
            if (file.open(QIODevice::WriteOnly))
                file.write(data);
            bundle.addFile(QString::number(i) + u".pkpass"_s, data, TestZip::Stored);
        }
        QFile file(dir.filePath(u"all.pkpasses"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(bundle.data());
    }
    static const QString path = dir.path();
    return path;
}

// The same passes into an empty wallet as many files (one call, shared batches) and as one bundle.
// Times \a import alone, each time into a new empty wallet.
template<typename Import>
void timeImportsIntoEmptyWallets(benchmark::State &state, const Import &import)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        auto wallet = std::make_unique<Wallet>(dir->path());
        wallet->open();
        state.ResumeTiming();
        benchmark::DoNotOptimize(import(*wallet));
        state.PauseTiming();
        wallet.reset();
        dir.reset();
        state.ResumeTiming();
    }
}

void importManyFiles(benchmark::State &state)
{
    const QDir files(packageFiles());
    QStringList names;
    for (int i = 0; i < manyFiles; ++i)
        names.append(files.filePath(QString::number(i) + u".pkpass"_s));
    timeImportsIntoEmptyWallets(state, [&names](Wallet &wallet) { return wallet.importFiles(names); });
}
BENCHMARK(importManyFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

void importOneBundle(benchmark::State &state)
{
    const QString bundle = packageFiles() + u"/all.pkpasses"_s;
    timeImportsIntoEmptyWallets(state, [&bundle](Wallet &wallet) { return wallet.importFile(bundle); });
}
BENCHMARK(importOneBundle)->UseRealTime()->Unit(benchmark::kMillisecond);

//! The peak resident memory of this process, from the kernel's high-water mark.
long peakResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong() * 1024;
    }
    return 0;
}

// Runs \a measure in a forked child, so that what the other benchmarks left in the allocator does
// not count, and returns the figure it gives; -1 when the child could not tell it.
template<typename Measure>
long measuredInChild(const Measure &measure)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const long figure = measure();
        [[maybe_unused]] const ssize_t written = write(channel[1], &figure, sizeof figure);
        _exit(0);
    }
    close(channel[1]);
    long figure = -1;
    if (read(channel[0], &figure, sizeof figure) != sizeof figure)
        figure = -1;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return figure;
}

// What exporting the whole wallet to a file adds to the peak resident memory of a process, in a child.
void residentExport(benchmark::State &state)
{
    const QString dir = sharedWallet();
    long bytes = 0;
    for (auto _ : state) {
        bytes = measuredInChild([&dir] {
            // The child starts with what the parent holds resident: the peak is taken from here.
            QFile clear(u"/proc/self/clear_refs"_s);
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");
            clear.close();
            const long before = residentBytes();
            QTemporaryDir out;
            Wallet wallet(dir);
            wallet.open();
            wallet.exportBundle(out.filePath(u"all.pkpasses"_s));
            return peakResidentBytes() - before;
        });
    }
    state.counters["peakResidentBytes"] = double(bytes);
}
BENCHMARK(residentExport)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory of a process that opens the wallet and shows its first screen, measured in a
// child so that what the other benchmarks left in the allocator does not count.
void residentOpenWallet(benchmark::State &state)
{
    const QString dir = sharedWallet();
    long bytes = 0;
    for (auto _ : state) {
        bytes = measuredInChild([&dir] {
            const long before = residentBytes();
            Wallet wallet(dir);
            wallet.open();
            WalletModel model;
            model.setWallet(&wallet);
            for (int row = 0; row < std::min(firstScreen, model.rowCount()); ++row)
                model.pass(row);
            return residentBytes() - before;
        });
    }
    state.counters["residentBytes"] = double(bytes);
}
BENCHMARK(residentOpenWallet)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The open and first screen against loading every pass, import throughput, memory.
class WalletTable : public TableReporter
{
public:
    using TableReporter::TableReporter;

private:
    void printTable(std::ostream &out) const override
    {
        char line[160];
        out << "Ticova wallet benchmark table (" << walletPasses << " passes)\n";
        const double open = time("openFirstScreen");
        const double all = time("loadAllPasses");
        std::snprintf(line, sizeof line, "  open + first %d rows        %10.1f ms\n", firstScreen, open);
        out << line;
        std::snprintf(line, sizeof line, "  load every pass             %10.1f ms   %.0fx the open (target: at least 20x)\n", all,
                      open > 0 ? all / open : 0.0);
        out << line;
        std::snprintf(line, sizeof line, "  first screen, open wallet   %10.1f ms   (target: at most 30 ms)\n",
                      time("firstScreenOfOpenWallet"));
        out << line;
        std::snprintf(line, sizeof line, "  filter keystroke, all match %10.1f ms   (target: at most 30 ms)\n",
                      time("filterKeystroke"));
        out << line;
        std::snprintf(line, sizeof line, "  import                      %10.0f passes/s\n",
                      counter("importPasses", "items_per_second"));
        out << line;
        std::snprintf(line, sizeof line, "  resident, open + first rows %10.1f MiB\n",
                      counter("residentOpenWallet", "residentBytes") / (1024.0 * 1024.0));
        out << line;
        const double afterWrite = time("openAfterOwnWrite");
        std::snprintf(line, sizeof line, "  open right after own write  %10.1f ms (the wallet alone, no model)\n", afterWrite);
        out << line;
        const double files = time("importManyFiles");
        const double bundle = time("importOneBundle");
        std::snprintf(line, sizeof line, "  %d files / one bundle     %10.1f ms / %.1f ms = %.2fx (target: at most 1.3x)\n",
                      manyFiles, files, bundle, bundle > 0 ? files / bundle : 0.0);
        out << line;
        std::snprintf(line, sizeof line, "  export, peak resident added %10.1f MiB (target: at most 64 MiB)\n",
                      counter("residentExport", "peakResidentBytes") / (1024.0 * 1024.0));
        out << line;
    }
};

}

// Besides Google Benchmark's flags: --table=FILE writes the table there instead of to stdout,
// --wallet-passes=N how many passes the shared wallet holds (default 10000), --files=N how many
// files the import of many files takes (default 1000).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"org.lumbra.pkpass.warning=false"_s);
    std::string tableFile;
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            tableFile = argv[i] + 8;
        else if (std::strncmp(argv[i], "--wallet-passes=", 16) == 0)
            walletPasses = std::max(1, std::atoi(argv[i] + 16));
        else if (std::strncmp(argv[i], "--files=", 8) == 0)
            manyFiles = std::max(1, std::atoi(argv[i] + 8));
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    WalletTable reporter(tableFile);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
