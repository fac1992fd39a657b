// SPDX-License-Identifier: MIT
#pragma once

// Builders of pass fixtures that several tests share.

#include "testzip.h"

#include <Ticova/pass.h>

#include <QBuffer>
#include <QImage>

#include <memory>

//! A generic pass whose pass.json holds the given top-level members besides "generic".
inline std::unique_ptr<Ticova::Pass> passWith(const QByteArray &members, const QList<TestZip::Entry> &files = {})
{
    QByteArray json = R"({"generic": {})";
    if (!members.isEmpty())
        json += ", " + members;
    json += '}';
    return std::unique_ptr<Ticova::Pass>(Ticova::Pass::fromData(passPackage(json, files)));
}

//! An image of one colour, encoded in \a format; its size tells tests which file was decoded.
inline QByteArray encodedImage(int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
