// SPDX-License-Identifier: MIT
// Costs of what a wallet does: loading many packages, looking up images from several threads,
// formatting fields, reading bundles. Loading is measured against a floor, the work no reader of
// a package can skip: libzip opens the bytes, pass.json is inflated and parsed, the chosen
// pass.strings is inflated. A reporter prints the figures that matter as one table at the end.
#include "../tests/testpass.h"
#include "tablereporter.h"

#include <Ticova/fieldformatter.h>
#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// ---- Generated packages ----

// A picture with some detail, so that its PNG costs what a real logo costs to decode.
QByteArray pictureBytes(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The fill comes first because a new QImage holds uninitialised memory. The seed picks the
    // hue, kept below 360 by the remainder: seed 1 gives 37, seed 10 gives 370 % 360 = 10.
    image.fill(QColor::fromHsv(seed * 37 % 360, 160, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 53 + i * 29) % 360, 200, 230, 180));
        // The remainders scatter the centres in a fixed pattern, so a seed gives the same drawing
        // on each run. With seed 1, the first ellipse is centred at 1/11 of the width and 1/7 of
        // the height, the second at 8/11 and 6/7. An alpha of 180 lets overlapping ellipses mix
        // into further colours.
        painter.drawEllipse(QPointF(width * ((i * 7 + seed) % 11) / 11.0, height * ((i * 5 + seed) % 7) / 7.0),
                            width / 5.0, height / 3.0);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fieldJson(const QString &key, const QString &label, const QString &value)
{
    // Nothing is escaped here: a quote or backslash in an argument would break the JSON. The
    // callers pass plain letters, digits and spaces.
    return "{\"key\": \"" + key.toUtf8() + "\", \"label\": \"" + label.toUtf8() + "\", \"value\": \"" + value.toUtf8()
        + "\"}";
}

//! A generic pass whose fields, \a count of them, are spread over the five sections.
QByteArray passJsonWithFields(int count, int valueLength)
{
    static const char *sections[]
        = {"headerFields", "primaryFields", "secondaryFields", "auxiliaryFields", "backFields"};
    QList<QByteArray> bySection(5);
    // Fields are dealt out in turn, so field0 goes to headerFields, field4 to backFields and
    // field5 to headerFields again. With a count that is a multiple of five, the last field lies
    // in backFields, which fieldByKey relies on.
    for (int i = 0; i < count; ++i) {
        QByteArray &section = bySection[i % 5];
        if (!section.isEmpty())
            section += ", ";
        // Labels repeat after 50 fields and fill letters after 26: field 53 is labelled label3 and
        // its value is a run of the letter b.
        section += fieldJson(u"field%1"_s.arg(i), u"label%1"_s.arg(i % 50),
                             QString(valueLength, QLatin1Char('a' + i % 26)));
    }
    QByteArray json = R"({"formatVersion": 1, "passTypeIdentifier": "pass.org.lumbra.bench", "serialNumber": "1",)"
                      R"( "organizationName": "organization", "description": "description", "generic": {)";
    for (int s = 0; s < 5; ++s) {
        json += QByteArray(s ? ", \"" : "\"") + sections[s] + "\": [" + bySection[s] + "]";
    }
    json += "}}";
    return json;
}

QByteArray catalogue(int entries)
{
    QByteArray text;
    // The keys follow the label%1 pattern of the generated fields. In the large package 5000
    // entries meet labels that stop at label49, so most of the catalogue is text to inflate that
    // no field refers to.
    for (int i = 0; i < entries; ++i)
        text += "\"label" + QByteArray::number(i) + "\" = \"Translated label number " + QByteArray::number(i) + "\";\n";
    return text;
}

QByteArray smallPackage()
{
    return passPackage(R"({"formatVersion": 1, "passTypeIdentifier": "pass.org.lumbra.bench", "serialNumber": "1",)"
                       R"( "organizationName": "Bench", "description": "A small pass", "generic": {}})",
                       {TestZip::file(u"icon.png"_s, pictureBytes(29, 29, 1))});
}

QByteArray typicalPassJson()
{
    // Writes one section with count fields numbered from first on: (4, 4) gives field4 to field7.
    // The comma test compares with first, not with 0, because the numbering runs on from section
    // to section.
    const auto section = [](const char *name, int first, int count) -> QByteArray {
        QByteArray json = QByteArray("\"") + name + "\": [";
        for (int i = first; i < first + count; ++i) {
            if (i > first)
                json += ", ";
            json += fieldJson(u"field%1"_s.arg(i), u"label%1"_s.arg(i), u"value of field number %1"_s.arg(i));
        }
        return json + "]";
    };
    // The piece with the colours needs the delimiter x: rgb(255, 255, 255) followed by a quote
    // contains the two characters that would end a plain raw string.
    QByteArray json = R"({"formatVersion": 1, "passTypeIdentifier": "pass.org.lumbra.bench", "serialNumber": )"
                      R"("0123456789", "teamIdentifier": "ABCDE12345", "organizationName": "organization", )"
                      R"("description": "description", "logoText": "logoText", "foregroundColor": )"
                      R"x("rgb(255, 255, 255)", "backgroundColor": "rgb(20, 40, 120)", "labelColor": "#ffcc00", )x"
                      R"("relevantDate": "2026-05-04T10:15:00+02:00", "expirationDate": "2026-06-01T00:00:00Z", )"
                      R"("webServiceURL": "https://passes.example.org/service", "authenticationToken": )"
                      R"("0123456789abcdef0123456789abcdef", "barcodes": [{"format": "PKBarcodeFormatQR", )"
                      R"("message": "M1DOE/JOHN EABC123 MUCBERLH 2222 123Y012A0001 100", "messageEncoding": )"
                      R"("iso-8859-1", "altText": "ABC123"}, {"format": "PKBarcodeFormatPDF417", "message": )"
                      R"("M1DOE/JOHN EABC123 MUCBERLH 2222 123Y012A0001 100", "messageEncoding": "iso-8859-1"}], )"
                      R"("locations": [{"latitude": 48.3538, "longitude": 11.7861, "relevantText": "gate"}, )"
                      R"({"latitude": 52.3667, "longitude": 13.5033}], "boardingPass": {"transitType": )"
                      R"("PKTransitTypeAir", )";
    // The ranges join without gaps, 2 + 2 + 4 + 5 + 12 = 25 fields numbered 0 to 24.
    // typicalPackage writes label0 to label24 into each of its catalogues, so changing a count
    // here means changing the 25 there.
    json += section("headerFields", 0, 2) + ", " + section("primaryFields", 2, 2) + ", "
        + section("secondaryFields", 4, 4) + ", " + section("auxiliaryFields", 8, 5) + ", "
        + section("backFields", 13, 12);
    json += "}}";
    return json;
}

QByteArray typicalPackage()
{
    TestZip zip;
    zip.addFile(u"pass.json"_s, typicalPassJson());
    static const char *images[]
        = {"icon", "logo", "strip", "background", "thumbnail", "footer", "primaryLogo", "secondaryLogo", "artwork"};
    int seed = 0;
    for (const char *name : images) {
        for (int density = 1; density <= 3; ++density) {
            const QString suffix = density == 1 ? u".png"_s : u'@' + QString::number(density) + "x.png"_L1;
            const QString file = QString::fromLatin1(name) + suffix;
            zip.addFile(file, pictureBytes(48 * density, 24 * density, ++seed), TestZip::Stored);
        }
    }
    for (const char *language : {"en", "de", "fr"}) {
        QByteArray strings;
        for (int i = 0; i < 25; ++i)
            strings += "\"label" + QByteArray::number(i) + "\" = \"" + language + " label " + QByteArray::number(i)
                + "\";\n";
        zip.addFile(QString::fromLatin1(language) + ".lproj/pass.strings"_L1, strings);
    }
    return zip.data();
}

QByteArray largePackage()
{
    TestZip zip;
    // The field values alone come to 200 * 900 = 180000 bytes, so parsing the JSON and inflating
    // the catalogue weigh far more here than in the other generated packages.
    zip.addFile(u"pass.json"_s, passJsonWithFields(200, 900));
    zip.addFile(u"icon.png"_s, pictureBytes(29, 29, 2), TestZip::Stored);
    zip.addFile(u"en.lproj/pass.strings"_s, catalogue(5000));
    return zip.data();
}

// One package in both forms that loading is measured from: the bytes in memory and a file with the
// same content. The name becomes the last part of the benchmark names, and printTable builds the
// same names again to find the figures.
struct Package
{
    std::string name;
    QByteArray data;
    QString file;
};

QTemporaryDir &temporaryDir()
{
    // Created on first use and removed with its content at normal process exit, so the paths kept
    // in Package::file stay valid through the whole run.
    static QTemporaryDir dir;
    return dir;
}

QString writeFile(const std::string &name, const QByteArray &data)
{
    const QString path = temporaryDir().filePath(QString::fromStdString(name) + ".pkpass"_L1);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

// The order is part of the contract: benchmarks take the small package as at(0) and the typical
// one as at(1). Benchmarks also hold pointers and references to elements, so nothing may be added
// once registration of the benchmarks has begun.
std::vector<Package> &packages()
{
    static std::vector<Package> all;
    return all;
}

void addPackage(const std::string &name, const QByteArray &data, const QString &file = {})
{
    // A corpus package comes with its own path and is read from there; a generated one has no file
    // yet and is written to the temporary folder.
    packages().push_back({name, data, file.isEmpty() ? writeFile(name, data) : file});
}

// ---- The floor ----

struct ZipCloser
{
    // Discarding closes the archive without trying to write anything back, and releases the source
    // that the archive took over.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// Returns false when the entry is missing, cannot be opened or yields fewer bytes than its
// recorded size. A missing entry leaves content as it was, while a short read leaves it already
// resized. An empty entry succeeds, with 0 bytes read of 0.
bool inflateEntry(zip_t *archive, const char *name, QByteArray *content)
{
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0)
        return false;
    zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    content->resize(qsizetype(stat.size));
    const zip_int64_t read = zip_fread(file, content->data(), stat.size);
    zip_fclose(file);
    return read == zip_int64_t(stat.size);
}

// The catalogue folders that loading tries, in its order, worked out once.
const std::vector<std::string> &catalogueNames()
{
    // Only the part before the first hyphen counts, so de-DE becomes de.lproj/pass.strings. Tags
    // that differ only in region or script give the same name, and such repeats stay in the list.
    // English comes last, as the fallback.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const QString &tag : QLocale().uiLanguages())
            result.push_back(tag.section(u'-', 0, 0).toStdString() + ".lproj/pass.strings");
        result.emplace_back("en.lproj/pass.strings");
        return result;
    }();
    return names;
}

bool floorLoad(const QByteArray &data)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The archive reads straight from data without a
    // copy, so data has to outlive it.
    zip_source_t *source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    std::unique_ptr<zip_t, ZipCloser> archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // An opened archive owns its source, but after a failed open the source still belongs to
        // the caller. If creating the source failed, the pointer is null, which zip_source_free
        // accepts.
        zip_source_free(source);
        return false;
    }
    QByteArray json;
    if (!inflateEntry(archive.get(), "pass.json", &json))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    benchmark::DoNotOptimize(document);
    QByteArray strings;
    // Stops at the first catalogue that can be read, so at most one is inflated. The small package
    // has none: each name is looked up in vain, strings stays empty and the load still counts as
    // successful, since the result depends on the JSON alone.
    for (const std::string &name : catalogueNames()) {
        if (inflateEntry(archive.get(), name.c_str(), &strings))
            break;
    }
    benchmark::DoNotOptimize(strings);
    return !document.isNull();
}

void floor(benchmark::State &state, const Package *package)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(package->data));
}

// The floor of a package file: what no reader of it can skip beyond the floor above. The file
// is opened, checked to be a regular file of a known size, read whole in one call and closed.
bool fileFloorLoad(const QString &fileName)
{
    const int descriptor = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    QByteArray data;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        data.resize(qsizetype(status.st_size));
        // A short or failed read empties the data, the same state in which a failed fstat or a
        // file that is not regular leaves it. One test for emptiness at the end covers these
        // cases, and an empty file counts as a failure too.
        if (::pread(descriptor, data.data(), size_t(data.size()), 0) != status.st_size)
            data.clear();
    }
    ::close(descriptor);
    return !data.isEmpty() && floorLoad(data);
}

void fileFloor(benchmark::State &state, const Package *package)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fileFloorLoad(package->file));
}

void fromData(benchmark::State &state, const Package *package)
{
    // The temporary owner destroys the pass at the end of the statement, so the time covers
    // freeing it as well as loading it.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::unique_ptr<Pass>(Pass::fromData(package->data)));
}

void fromFile(benchmark::State &state, const Package *package)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::unique_ptr<Pass>(Pass::fromFile(package->file)));
}

// ---- Fields, barcodes ----

std::unique_ptr<Pass> passWithFields(int count)
{
    // Values are kept at 12 characters, so packages for different counts differ in the number of
    // fields rather than in the length of each.
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(passJsonWithFields(count, 12))));
}

void fieldsList(benchmark::State &state, int count)
{
    const auto pass = passWithFields(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->fields());
}

// The last key: the search walks every section before it.
void fieldByKey(benchmark::State &state, int count)
{
    const auto pass = passWithFields(count);
    // With 10 fields the key is field9. Since 9 % 5 = 4, it lies in backFields, behind field4.
    const QString key = u"field%1"_s.arg(count - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->field(key));
}

void fieldsMap(benchmark::State &state, int count)
{
    const auto pass = passWithFields(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->fieldsVariantMap());
}

void dateDisplayString(benchmark::State &state)
{
    const std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
        R"({"generic": {"primaryFields": [{"key": "departure", "label": "Departure", "value": )"
        R"("2026-05-04T10:15:00+02:00", "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleShort"}]}})")));
    // The field is fetched once before the loop, which leaves formatting as the timed work. It has
    // both a date style and a time style, so both parts of the value have to be formatted.
    const Field field = pass->field(u"departure"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(field.valueDisplayString());
}
BENCHMARK(dateDisplayString);

// What a card's back costs per field: every kind of link looked for in a paragraph of terms, with
// dates, times, prices and numbers that are events or are not.
void backFieldLinks(benchmark::State &state)
{
    // The locale and time zone are fixed instead of taken from the system, so the text is searched
    // under the same rules on each machine.
    const FieldFormatter formatter(QLocale(u"de_DE"_s), QTimeZone("Europe/Berlin"));
    const QString text = u"Einlass 12.03.2027 um 19:30 Uhr, Beginn 20 Uhr. Tickets 39,90 EUR, Reihe 12 Platz 14. "
                         "Fragen: +49 30 1234567 oder info@example.org, https://example.org/faq. "
                         "Kesselhaus, Knaackstraße 97, 10435 Berlin. Nachholtermin March 14, 2027 at 7:30 PM. "
                         "Buchung 4111 2027 0093 1234, gültig bis 2027-12-31."_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.links(text, TextLink::Types(~0)));
}
BENCHMARK(backFieldLinks);

void barcodes(benchmark::State &state)
{
    // This runs long after its registration: BENCHMARK registers the function before main starts,
    // when packages() is still empty, and main fills the list before it runs anything.
    const std::unique_ptr<Pass> pass(Pass::fromData(packages().at(1).data));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->barcodes());
}
BENCHMARK(barcodes);

// ---- Images ----

// Each round loads a fresh pass outside the timing, so that the logo is decoded every time.
void firstLogo(benchmark::State &state)
{
    const QByteArray &package = packages().at(1).data;
    std::unique_ptr<Pass> pass;
    for (auto _ : state) {
        // The pause also covers destroying the pass of the round before, which reset does once the
        // new one is loaded.
        state.PauseTiming();
        pass.reset(Pass::fromData(package));
        state.ResumeTiming();
        benchmark::DoNotOptimize(pass->logo(3));
    }
}
BENCHMARK(firstLogo)->UseRealTime();
// Each of the eight threads loads a pass of its own, so they decode side by side. In cachedLogo
// the eight threads ask one common pass.
BENCHMARK(firstLogo)->Threads(8)->UseRealTime();

// Set by thread 0 of cachedLogo and read by its other threads. main releases it after the run, so
// the pass does not live on into the destruction of static objects.
std::unique_ptr<Pass> sharedPass;

void cachedLogo(benchmark::State &state)
{
    // One thread prepares the pass for the others. That works because Google Benchmark holds the
    // threads at the start of the state loop until each has arrived, so sharedPass must not be
    // touched by another thread before the loop. The extra logo call puts the first decoding
    // outside the timing.
    if (state.thread_index() == 0) {
        sharedPass.reset(Pass::fromData(packages().at(1).data));
        sharedPass->logo(3);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sharedPass->logo(3));
}
BENCHMARK(cachedLogo)->UseRealTime();
BENCHMARK(cachedLogo)->Threads(8)->UseRealTime();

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
// The last argument is 2^32 - 1, the largest value of a 32-bit unsigned. The package has a single
// logo without a density suffix, so a cost that rose with the requested density would show between
// 3 and 1000000.
BENCHMARK(logoAtAbsurdDensity)->Arg(3)->Arg(1000000)->Arg(4294967295);

// ---- Bundles ----

void bundle(benchmark::State &state, int entries)
{
    TestZip zip;
    const QByteArray package = packages().at(0).data;
    for (int i = 0; i < entries; ++i)
        zip.addFile(u"pass%1.pkpass"_s.arg(i), package, TestZip::Stored);
    const QByteArray data = zip.data();
    for (auto _ : state) {
        // Opening the bundle is timed together with reading its entries. Building it is not, as
        // the archive is finished before the loop.
        const std::unique_ptr<Passes> passes(Passes::fromData(data));
        for (const QString &name : passes->entries())
            benchmark::DoNotOptimize(passes->passData(name));
    }
}

// ---- Memory ----

long residentBytes()
{
    long size = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    // The second number in statm is the resident size in pages, hence the factor below: 2500 pages
    // of 4096 bytes are 10240000 bytes. Any failure gives 0.
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

// Loads in a child process, so that what earlier benchmarks left in the allocator does not hide
// the growth; files load under the descriptor limit a desktop session often has.
long bytesPerPass(const Package &package, bool files, int count)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Set in the child, so the parent keeps its own limit. If each pass held a descriptor
        // open, loading 10000 of them from files would fail after fewer than 256, and the result
        // would be -1.
        const rlimit limit{256, 256};
        setrlimit(RLIMIT_NOFILE, &limit);
        std::vector<std::unique_ptr<Pass>> passes;
        // Reserved before the first memory reading, so that the vector does not move to larger
        // blocks while the growth is being measured.
        passes.reserve(size_t(count));
        const auto load = [&] {
            return std::unique_ptr<Pass>(files ? Pass::fromFile(package.file) : Pass::fromData(package.data));
        };
        load(); // first-use set-up of the library and Qt
        const long before = residentBytes();
        long result = 0;
        for (int i = 0; i < count; ++i) {
            passes.push_back(load());
            if (!passes.back()) {
                result = -1;
                break;
            }
            benchmark::DoNotOptimize(passes.back()->description());
        }
        if (result == 0)
            result = (residentBytes() - before) / count;
        if (write(channel[1], &result, sizeof result) != sizeof result)
            _exit(1);
        // Leaves without running the destructors of static objects. A normal exit would have the
        // child remove the temporary folder whose files the parent still uses, and could print
        // output buffered before the fork a second time.
        _exit(0);
    }
    // The parent has to close its copy of the writing end: otherwise read would wait forever for a
    // child that died without writing. Once the last writer is gone, read returns 0 and the result
    // stays -1. A failed fork takes the same way.
    close(channel[1]);
    long result = -1;
    if (read(channel[0], &result, sizeof result) != sizeof result)
        result = -1;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return result;
}

// At least 1, since main raises smaller values. It is read when the memory benchmarks run and
// again for the table, so it has to be set before the run.
int memoryPasses = 10000;

void memory(benchmark::State &state, bool files)
{
    long perPass = 0;
    for (auto _ : state)
        perPass = bytesPerPass(packages().at(1), files, memoryPasses);
    // The figure travels as a counter because the time of this benchmark says nothing about
    // memory. A failure arrives as -1, and the table leaves out values that are not positive.
    state.counters["bytes_per_pass"] = double(perPass);
}

// ---- Unchanged older benchmarks ----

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

void fieldDisplayStrings(benchmark::State &state)
{
    const std::unique_ptr<Pass> pass(Pass::fromData(samplePackage()));
    for (auto _ : state) {
        // fields() is called anew in each round, so listing the fields is part of the figure along
        // with formatting them.
        for (const Field &field : pass->fields())
            benchmark::DoNotOptimize(field.valueDisplayString());
    }
}
BENCHMARK(fieldDisplayStrings);

// ---- The table ----

// The comparisons of loading with its floor, growth, cached images and memory.
class PassTable : public TableReporter
{
public:
    using TableReporter::TableReporter;

private:
    // Prints one line, or none when either time is not positive, which also rules out division by
    // zero. Times of 5 and 2 print as 2.50x. With a scale of 100 and a percent sign, 0.5 and 400
    // print as 0.125%, with a third decimal for small shares.
    void ratio(std::ostream &out, const std::string &what, const std::string &numerator, const std::string &denominator,
               double scale = 1, const char *unit = "x") const
    {
        const double below = time(denominator);
        const double above = time(numerator);
        if (below <= 0 || above <= 0)
            return;
        char text[64];
        std::snprintf(text, sizeof text, scale == 1 ? "%.2f" : "%.3f", above / below * scale);
        out << what << " " << text << unit << "\n";
    }

    void printTable(std::ostream &out) const override
    {
        out << "Ticova benchmark table (times compared within this run)\n";
        std::vector<double> corpus;
        double highest = 0;
        for (const Package &package : packages()) {
            ratio(out, "fromData/floor " + package.name, "fromData/" + package.name, "floor/" + package.name);
            const double below = time("floor/" + package.name);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for the prefix.
            if (package.name.rfind("corpus:", 0) == 0 && below > 0) {
                corpus.push_back(time("fromData/" + package.name) / below);
                highest = std::max(highest, corpus.back());
            }
        }
        if (!corpus.empty()) {
            std::sort(corpus.begin(), corpus.end());
            const size_t n = corpus.size();
            // Needs the sorted order. Of 1.1, 1.3 and 1.8 the middle one, 1.3, is taken; of 1.1,
            // 1.3, 1.5 and 1.8 the two middle ones average to 1.4.
            const double median = n % 2 ? corpus[n / 2] : (corpus[n / 2 - 1] + corpus[n / 2]) / 2;
            char text[96];
            std::snprintf(text, sizeof text, "fromData/floor corpus-median %.2fx (highest %.2fx, %zu packages)\n",
                          median, highest, n);
            out << text;
        }
        for (const Package &package : packages())
            ratio(out, "fromFile/fromData " + package.name, "fromFile/" + package.name, "fromData/" + package.name);
        // Reading a file costs the same system calls to every reader: the floor's own ratio is
        // the least that fromFile/fromData can be on this machine.
        for (const Package &package : packages()) {
            // Corpus packages have no fileFloor benchmark registered, so the comparisons with it
            // concern the three generated packages.
            ratio(out, "fileFloor/floor " + package.name, "fileFloor/" + package.name, "floor/" + package.name);
            ratio(out, "fromFile/fileFloor " + package.name, "fromFile/" + package.name, "fileFloor/" + package.name);
        }
        // The input grows a hundredfold, so a cost in proportion to it comes out near 100x and a
        // quadratic one near 10000x. The runs with 100 fields are not used here.
        for (const char *what : {"fields", "fieldByKey", "fieldsVariantMap"})
            ratio(out, std::string("growth 10->1000 ") + what, std::string(what) + "/1000", std::string(what) + "/10");
        ratio(out, "growth 10->1000 bundle entries", "bundle/1000", "bundle/10");
        ratio(out, "image cached/decoded 1 thread", "cachedLogo", "firstLogo", 100, "%");
        ratio(out, "image cached/decoded 8 threads", "cachedLogo/threads:8", "firstLogo/threads:8", 100, "%");
        for (const char *source : {"memory", "files"}) {
            const double bytes = counter(std::string("bytesPerPass/") + source, "bytes_per_pass");
            if (bytes > 0)
                out << "bytes/pass " << memoryPasses << " from " << source << " " << long(bytes) << "\n";
        }
    }
};

void registerBenchmarks(const QString &corpusDir)
{
    // These three go in first and in this order, because several benchmarks pick their package by
    // position.
    addPackage("small", smallPackage());
    addPackage("typical", typicalPackage());
    addPackage("large", largePackage());
    const QDir corpus(corpusDir);
    // Sorting by name keeps the order the same from run to run. A folder that does not exist gives
    // an empty list, and the generated packages are then the whole set.
    const QStringList names = corpus.entryList({u"*.pkpass"_s}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = corpus.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        // Only packages that load compare with the floor: a refused one stops early.
        if (!std::unique_ptr<Pass>(Pass::fromData(data)))
            continue;
        addPackage("corpus:" + QFileInfo(name).completeBaseName().toStdString(), data, path);
    }
    // The benchmarks keep the addresses of the elements until they run, so the list has to be
    // complete before this loop starts.
    for (const Package &package : packages()) {
        benchmark::RegisterBenchmark(("floor/" + package.name).c_str(), floor, &package);
        benchmark::RegisterBenchmark(("fromData/" + package.name).c_str(), fromData, &package);
        benchmark::RegisterBenchmark(("fromFile/" + package.name).c_str(), fromFile, &package);
        if (package.name.rfind("corpus:", 0) != 0)
            benchmark::RegisterBenchmark(("fileFloor/" + package.name).c_str(), fileFloor, &package);
    }
    for (const int count : {10, 100, 1000}) {
        benchmark::RegisterBenchmark(("fields/" + std::to_string(count)).c_str(), fieldsList, count);
        benchmark::RegisterBenchmark(("fieldByKey/" + std::to_string(count)).c_str(), fieldByKey, count);
        benchmark::RegisterBenchmark(("fieldsVariantMap/" + std::to_string(count)).c_str(), fieldsMap, count);
    }
    for (const int entries : {10, 1000})
        benchmark::RegisterBenchmark(("bundle/" + std::to_string(entries)).c_str(), bundle, entries);
    // One round already loads memoryPasses passes. Without the fixed count, the library could
    // repeat the whole child process to reach its minimum time.
    benchmark::RegisterBenchmark("bytesPerPass/memory", memory, false)->Iterations(1);
    benchmark::RegisterBenchmark("bytesPerPass/files", memory, true)->Iterations(1);
}

}

// Besides Google Benchmark's flags: --table=FILE writes the table there instead of to stdout,
// --corpus=DIR names the folder of real packages (default: the shared corpus beside the clone),
// --memory-passes=N how many passes the memory figures load (default 10000).
int main(int argc, char **argv)
{
    std::string tableFile;
    QString corpusDir = QStringLiteral(TICOVA_CORPUS_DIR);
    std::vector<char *> arguments;
    // Takes out the options of this program and passes on the rest, program name included, because
    // Google Benchmark would reject flags it does not know. Text that is no number counts as 0, so
    // --memory-passes=abc loads one pass.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            tableFile = argv[i] + 8;
        else if (std::strncmp(argv[i], "--memory-passes=", 16) == 0)
            memoryPasses = std::max(1, std::atoi(argv[i] + 16));
        else if (std::strncmp(argv[i], "--corpus=", 9) == 0)
            corpusDir = QString::fromLocal8Bit(argv[i] + 9);
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    // Removes the flags it recognises and lowers count to match. Whatever remains beside the
    // program name is reported as an error, before any package is generated.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    registerBenchmarks(corpusDir);
    PassTable reporter(tableFile);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sharedPass.reset();
    benchmark::Shutdown();
    return 0;
}
