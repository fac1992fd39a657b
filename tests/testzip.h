// SPDX-License-Identifier: MIT
#pragma once

// A small ZIP writer for test fixtures, independent of the reader under test, so that each
// test shows the bytes that matter.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <optional>

// Queues entries in call order and turns them into the bytes of an archive when data() is called.
// For each entry data() appends a local header and the content to the output, while a second
// buffer collects the matching central directory record; the two are then joined and closed with
// the end record. A checksum, size, method or flags set on an entry go out as given, so a test can
// build an archive that contradicts itself.
class TestZip
{
public:
    enum Method : quint16 { Stored = 0, Deflated = 8 };

    struct Entry
    {
        QString name;
        QByteArray content;
        quint16 method = Deflated;
        std::optional<quint32> crc; //!< written instead of the real checksum
        quint16 flags = 0; //!< general purpose bits, 1 marks encryption
        std::optional<quint32> uncompressedSize; //!< written instead of the real size
    };

    static Entry file(const QString &name, const QByteArray &content, quint16 method = Deflated)
    {
        return {name, content, method, {}, 0, {}};
    }
    //! A folder stored as an entry of its own; \a name ends in "/".
    static Entry directory(const QString &name) { return {name, {}, Stored, {}, 0, {}}; }

    TestZip &add(const Entry &entry)
    {
        m_entries.append(entry);
        return *this;
    }
    TestZip &addFile(const QString &name, const QByteArray &content, quint16 method = Deflated)
    {
        return add(file(name, content, method));
    }
    TestZip &addDirectory(const QString &name) { return add(directory(name)); }

    QByteArray data() const
    {
        QByteArray out;
        QByteArray centralDirectory;
        for (const Entry &entry : m_entries) {
            const QByteArray name = entry.name.toUtf8();
            // With a method other than Deflated the bytes are copied as they are, yet that number
            // still goes into both headers, so an entry can claim a method its data does not
            // follow.
            const QByteArray stored = entry.method == Deflated ? deflate(entry.content) : entry.content;
            const quint32 crc = entry.crc.value_or(crc32(entry.content));
            const quint32 size = entry.uncompressedSize.value_or(quint32(entry.content.size()));
            // Taken before the local header is appended, since the central directory has to point
            // at that header, not at the content behind it. The first entry gets 0.
            const quint32 offset = quint32(out.size());
            const bool isDirectory = entry.name.endsWith(QLatin1Char('/'));

            append32(out, 0x04034b50);
            append16(out, 20);
            append16(out, entry.flags);
            append16(out, entry.method);
            append16(out, 0); // time
            append16(out, 0x21); // date: 1980-01-01
            append32(out, crc);
            append32(out, quint32(stored.size()));
            append32(out, size);
            append16(out, quint16(name.size()));
            append16(out, 0);
            out += name;
            out += stored;

            append32(centralDirectory, 0x02014b50);
            append16(centralDirectory, 20);
            append16(centralDirectory, 20);
            append16(centralDirectory, entry.flags);
            append16(centralDirectory, entry.method);
            append16(centralDirectory, 0);
            append16(centralDirectory, 0x21);
            append32(centralDirectory, crc);
            append32(centralDirectory, quint32(stored.size()));
            append32(centralDirectory, size);
            append16(centralDirectory, quint16(name.size()));
            append16(centralDirectory, 0); // extra
            append16(centralDirectory, 0); // comment
            append16(centralDirectory, 0); // disk
            append16(centralDirectory, 0); // internal attributes
            // External attributes: 0x10 is the MS-DOS folder bit, set by the name's final slash
            // alone.
            append32(centralDirectory, isDirectory ? 0x10 : 0);
            append32(centralDirectory, offset);
            centralDirectory += name;
        }
        // Read before the next line grows the buffer, because the end record stores where the
        // central directory begins.
        const quint32 centralOffset = quint32(out.size());
        out += centralDirectory;
        append32(out, 0x06054b50);
        append16(out, 0);
        append16(out, 0);
        // The entries on this disk, then those of the whole archive, equal as there is one disk.
        append16(out, quint16(m_entries.size()));
        append16(out, quint16(m_entries.size()));
        append32(out, quint32(centralDirectory.size()));
        append32(out, centralOffset);
        append16(out, 0);
        return out;
    }

    static quint32 crc32(const QByteArray &data)
    {
        quint32 crc = 0xFFFFFFFF;
        for (const char byte : data) {
            crc ^= quint8(byte);
            // One bit per round: 0u - 1 is all ones and lets the polynomial through, 0u - 0 masks
            // it out.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
        }
        return ~crc;
    }

    //! Raw deflate: qCompress's zlib stream without its length prefix, header and checksum.
    static QByteArray deflate(const QByteArray &data)
    {
        const QByteArray zlib = qCompress(data, 9);
        // Leaves out 4 bytes of length and 2 of header in front and 4 of checksum behind, 10 in
        // all: of a 30-byte result the 20 bytes from index 6 remain.
        return zlib.mid(6, zlib.size() - 10);
    }

private:
    static void append16(QByteArray &out, quint16 value)
    {
        const quint16 le = qToLittleEndian(value);
        out.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    static void append32(QByteArray &out, quint32 value)
    {
        const quint32 le = qToLittleEndian(value);
        out.append(reinterpret_cast<const char *>(&le), sizeof le);
    }

    QList<Entry> m_entries;
};

//! A pass package with \a passJson at its root and the given further files.
inline QByteArray passPackage(const QByteArray &passJson, const QList<TestZip::Entry> &files = {})
{
    TestZip zip;
    zip.addFile(QStringLiteral("pass.json"), passJson);
    for (const TestZip::Entry &file : files)
        zip.add(file);
    return zip.data();
}
