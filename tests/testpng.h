// SPDX-License-Identifier: MIT
#pragma once

// A PNG writer for the kinds of file QImageWriter does not write (palettes of 1 to 4 bits, tRNS
// chunks, grey with alpha, 16-bit samples, interlacing, short palettes), with the colours that the
// written samples stand for, so that a test can check what a reader made of them.

#include "testzip.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace TestPng {

enum ColourType : quint8 { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct Image
{
    int width = 0;
    int height = 0;
    ColourType colourType = Rgba;
    int bitDepth = 8;
    QList<quint16> samples; //!< row by row, pixel by pixel, channel by channel
    QByteArray palette; //!< PLTE: red, green, blue of each entry
    QByteArray transparency; //!< tRNS, as the file stores it
    bool interlaced = false;

    int channels() const
    {
        static constexpr int perType[] = {1, 0, 3, 1, 2, 0, 4};
        return perType[colourType];
    }
    quint16 sample(int x, int y, int channel) const { return samples.at((y * width + x) * channels() + channel); }

    //! What the samples of pixel (x, y) mean; sample values of 16-bit files are multiples of 257.
    QRgb colour(int x, int y) const
    {
        const int maximum = (1 << bitDepth) - 1;
        const auto eight = [maximum](quint16 value) { return int(value * 255 / maximum); };
        const auto stored16 = [this](int index) {
            return quint16(quint8(transparency.at(2 * index)) << 8 | quint8(transparency.at(2 * index + 1)));
        };
        switch (colourType) {
        case Palette: {
            const int index = sample(x, y, 0);
            if (3 * index >= palette.size())
                return 0; // the file does not say what an index beyond its palette shows
            const int alpha = index < transparency.size() ? quint8(transparency.at(index)) : 255;
            const auto entry = [this, index](int c) { return int(quint8(palette.at(3 * index + c))); };
            return qRgba(entry(0), entry(1), entry(2), alpha);
        }
        case Grey: {
            const quint16 grey = sample(x, y, 0);
            const bool clear = !transparency.isEmpty() && stored16(0) == grey;
            return qRgba(eight(grey), eight(grey), eight(grey), clear ? 0 : 255);
        }
        case Rgb: {
            const bool clear = !transparency.isEmpty() && stored16(0) == sample(x, y, 0)
                && stored16(1) == sample(x, y, 1) && stored16(2) == sample(x, y, 2);
            return qRgba(eight(sample(x, y, 0)), eight(sample(x, y, 1)), eight(sample(x, y, 2)), clear ? 0 : 255);
        }
        case GreyAlpha:
            return qRgba(eight(sample(x, y, 0)), eight(sample(x, y, 0)), eight(sample(x, y, 0)),
                         eight(sample(x, y, 1)));
        case Rgba:
            break;
        }
        return qRgba(eight(sample(x, y, 0)), eight(sample(x, y, 1)), eight(sample(x, y, 2)), eight(sample(x, y, 3)));
    }

    //! The picture the file shows, in QImage::Format_ARGB32.
    QImage picture() const
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, colour(x, y));
        }
        return image;
    }
};

inline void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

inline void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

inline QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out;
    append32(out, quint32(data.size()));
    out += type + data;
    append32(out, TestZip::crc32(type + data));
    return out;
}

//! The scanlines of the pixels from (x0, y0) on, every dx-th of every dy-th row, filter type 0.
inline QByteArray scanlines(const Image &image, int x0, int y0, int dx, int dy)
{
    QByteArray out;
    if (x0 >= image.width)
        return out;
    for (int y = y0; y < image.height; y += dy) {
        out += '\0';
        quint32 bits = 0;
        int used = 0;
        for (int x = x0; x < image.width; x += dx) {
            for (int channel = 0; channel < image.channels(); ++channel) {
                bits = bits << image.bitDepth | image.sample(x, y, channel);
                for (used += image.bitDepth; used >= 8; used -= 8)
                    out += char(bits >> (used - 8));
            }
        }
        if (used > 0)
            out += char(bits << (8 - used));
    }
    return out;
}

inline QByteArray encode(const Image &image)
{
    QByteArray header;
    append32(header, quint32(image.width));
    append32(header, quint32(image.height));
    header += char(image.bitDepth);
    header += char(image.colourType);
    header += QByteArray(2, '\0'); // deflate, adaptive filtering
    header += char(image.interlaced ? 1 : 0);

    QByteArray raw;
    if (image.interlaced) {
        // The seven passes of Adam7: first column, first row, column step, row step.
        static constexpr int passes[7][4] = {
            {0, 0, 8, 8},
            {4, 0, 8, 8},
            {0, 4, 4, 8},
            {2, 0, 4, 4},
            {0, 2, 2, 4},
            {1, 0, 2, 2},
            {0, 1, 1, 2}
        };
        for (const auto &pass : passes)
            raw += scanlines(image, pass[0], pass[1], pass[2], pass[3]);
    } else {
        raw = scanlines(image, 0, 0, 1, 1);
    }

    QByteArray png = QByteArrayLiteral("\x89PNG\r\n\x1a\n") + chunk("IHDR", header);
    if (!image.palette.isEmpty())
        png += chunk("PLTE", image.palette);
    if (!image.transparency.isEmpty())
        png += chunk("tRNS", image.transparency);
    // qCompress gives a zlib stream behind a 4-byte length.
    return png + chunk("IDAT", qCompress(raw, 9).mid(4)) + chunk("IEND", {});
}

//! A package entry \a name holding a PNG of one colour, written by QImageWriter; its size and
//! colour tell which file of a package was shown.
inline TestZip::Entry solidEntry(const QString &name, int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return TestZip::file(name, bytes, TestZip::Stored);
}

}
