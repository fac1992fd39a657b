#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the example pass folders next to this script: pass.json, catalogues and artwork.

Everything here is made up: the airline, the railway, the venue, the shops and the people.
The artwork is drawn from a few shapes per image at 1x, 2x and 3x, so each density is sharp.
Only the Python standard library is used; run it again after changing it and commit the result.
"""

import hashlib
import json
import math
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DENSITIES = (1, 2, 3)


# ---- Drawing ----------------------------------------------------------------------------------


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def css(colour):
    return "rgb(%d, %d, %d)" % tuple(round(c * 255) for c in colour[:3])


class Canvas:
    """An RGBA picture of width x height points at a density; shapes take point coordinates."""

    def __init__(self, width, height, density):
        self.density = density
        self.width = width * density
        self.height = height * density
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.width * self.height)]

    def blend(self, x, y, colour, coverage):
        alpha = colour[3] * coverage
        if alpha <= 0:
            return
        pixel = self.pixels[y * self.width + x]
        below = pixel[3] * (1 - alpha)
        total = alpha + below
        for i in range(3):
            pixel[i] = (colour[i] * alpha + pixel[i] * below) / total
        pixel[3] = total

    def fill(self, distance, box, colour):
        """Paints where the signed distance (in points, negative inside) is below zero, smoothly."""
        left, top, right, bottom = box
        s = self.density
        x0, y0 = max(0, int(left * s) - 1), max(0, int(top * s) - 1)
        x1, y1 = min(self.width, int(math.ceil(right * s)) + 1), min(self.height, int(math.ceil(bottom * s)) + 1)
        for y in range(y0, y1):
            py = (y + 0.5) / s
            for x in range(x0, x1):
                coverage = 0.5 - distance((x + 0.5) / s, py) * s
                if coverage > 0:
                    self.blend(x, y, colour, min(coverage, 1.0))

    def gradient(self, top_colour, bottom_colour):
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            colour = tuple(a + (b - a) * t for a, b in zip(top_colour, bottom_colour))
            for x in range(self.width):
                self.blend(x, y, colour, 1.0)

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), colour)

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                  (cx - r - width, cy - r - width, cx + r + width, cy + r + width), colour)

    def rounded_rect(self, left, top, right, bottom, radius, colour):
        cx, cy = (left + right) / 2, (top + bottom) / 2
        hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius

        def distance(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius

        self.fill(distance, (left, top, right, bottom), colour)

    def polygon(self, points, colour):
        """A convex polygon, its points in either winding."""
        edges = []
        n = len(points)
        area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
        sign = 1 if area > 0 else -1
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay)
            nx, ny = sign * (by - ay) / length, -sign * (bx - ax) / length
            edges.append((ax, ay, nx, ny))

        def distance(x, y):
            return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)

        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(distance, (min(xs), min(ys), max(xs), max(ys)), colour)

    def line(self, ax, ay, bx, by, width, colour):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy

        def distance(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2

        w = width
        self.fill(distance, (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w), colour)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for pixel in self.pixels[y * self.width:(y + 1) * self.width]:
                rows.extend(round(max(0.0, min(1.0, c)) * 255) for c in pixel)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def write_images(folder, name, width, height, draw, densities=DENSITIES):
    for density in densities:
        canvas = Canvas(width, height, density)
        draw(canvas)
        suffix = "" if density == 1 else "@%dx" % density
        with open(os.path.join(folder, name + suffix + ".png"), "wb") as out:
            out.write(canvas.png())


# ---- Artwork ----------------------------------------------------------------------------------


def plane(c, x, y, size, colour):
    """A plane seen from above, nose to the right, centred on (x, y)."""
    u = size / 10
    c.rounded_rect(x - 4.5 * u, y - 0.6 * u, x + 4.2 * u, y + 0.6 * u, 0.6 * u, colour)
    c.polygon([(x - 0.2 * u, y), (x + 1.6 * u, y), (x - 1.4 * u, y - 4.6 * u), (x - 2.4 * u, y - 4.6 * u)], colour)
    c.polygon([(x - 0.2 * u, y), (x + 1.6 * u, y), (x - 1.4 * u, y + 4.6 * u), (x - 2.4 * u, y + 4.6 * u)], colour)
    c.polygon([(x - 3.4 * u, y), (x - 2.6 * u, y), (x - 3.8 * u, y - 1.9 * u), (x - 4.5 * u, y - 1.9 * u)], colour)
    c.polygon([(x - 3.4 * u, y), (x - 2.6 * u, y), (x - 3.8 * u, y + 1.9 * u), (x - 4.5 * u, y + 1.9 * u)], colour)


def train_front(c, x, y, size, body, glass):
    """A train seen from the front, centred on (x, y)."""
    u = size / 10
    c.rounded_rect(x - 3.2 * u, y - 4.4 * u, x + 3.2 * u, y + 3.4 * u, 1.4 * u, body)
    c.rounded_rect(x - 2.4 * u, y - 3.4 * u, x + 2.4 * u, y - 0.6 * u, 0.6 * u, glass)
    c.circle(x - 1.7 * u, y + 1.6 * u, 0.55 * u, glass)
    c.circle(x + 1.7 * u, y + 1.6 * u, 0.55 * u, glass)
    c.line(x - 2.2 * u, y + 3.6 * u, x - 3.2 * u, y + 4.8 * u, 0.6 * u, body)
    c.line(x + 2.2 * u, y + 3.6 * u, x + 3.2 * u, y + 4.8 * u, 0.6 * u, body)


def flower(c, x, y, size, petal, heart):
    for i in range(8):
        a = i * math.pi / 4
        c.circle(x + math.cos(a) * size * 0.3, y + math.sin(a) * size * 0.3, size * 0.2, petal)
    c.circle(x, y, size * 0.2, heart)


def leaf(c, x, y, size, colour, vein):
    # Two overlapping circles cut a leaf; drawn as their intersection through the distance field.
    r = size * 0.5
    a = (x - r * 0.45, y + r * 0.45)
    b = (x + r * 0.45, y - r * 0.45)
    c.fill(lambda px, py: max(math.hypot(px - a[0], py - a[1]), math.hypot(px - b[0], py - b[1])) - r * 0.95,
           (x - r, y - r, x + r, y + r), colour)
    c.line(x - r * 0.45, y + r * 0.45, x + r * 0.35, y - r * 0.35, size * 0.05, vein)


def mountains(c, left, bottom, width, height, back, front, snow):
    c.polygon([(left, bottom), (left + width * 0.38, bottom - height * 0.75), (left + width * 0.7, bottom)], back)
    c.polygon([(left + width * 0.25, bottom), (left + width * 0.62, bottom - height),
               (left + width, bottom)], front)
    c.polygon([(left + width * 0.62, bottom - height), (left + width * 0.53, bottom - height * 0.76),
               (left + width * 0.58, bottom - height * 0.8), (left + width * 0.62, bottom - height * 0.72),
               (left + width * 0.71, bottom - height * 0.76)], snow)


# ---- Passes -----------------------------------------------------------------------------------


def write_catalogue(folder, language, texts, utf16=False):
    directory = os.path.join(folder, language + ".lproj")
    os.makedirs(directory)
    lines = ["/* SPDX-License-Identifier: MIT */"]
    for key, value in texts.items():
        value = value.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
        lines.append('"%s" = "%s";' % (key, value))
    text = "\n".join(lines) + "\n"
    # Apple's tools export catalogues as big-endian UTF-16 with a byte-order mark.
    data = b"\xfe\xff" + text.encode("utf-16-be") if utf16 else text.encode("utf-8")
    with open(os.path.join(directory, "pass.strings"), "wb") as out:
        out.write(data)


FOLDERS = []


def new_folder(name):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    FOLDERS.append(folder)
    return folder


def write_pass(folder, content):
    base = {"formatVersion": 1, "teamIdentifier": "LUMBRA0001"}
    base.update(content)
    with open(os.path.join(folder, "pass.json"), "w", encoding="utf-8") as out:
        json.dump(base, out, ensure_ascii=False, indent=2)
        out.write("\n")


def flight():
    folder = new_folder("flight")
    navy, amber, white = hex_colour("0e2a47"), hex_colour("ffc457"), hex_colour("ffffff")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.air",
        "serialNumber": "LA-0482-Q3K9XZ-14C",
        "organizationName": "Lumbra Air",
        "description": "flight.description",
        "logoText": "Lumbra Air",
        "foregroundColor": css(white),
        "backgroundColor": css(navy),
        "labelColor": css(amber),
        "relevantDate": "2027-03-14T09:40:00+01:00",
        "expirationDate": "2027-03-15T23:59:00+01:00",
        "groupingIdentifier": "Q3K9XZ",
        "maxDistance": 2000,
        "locations": [
            {"latitude": 53.6325, "longitude": 9.9913, "altitude": 16, "relevantText": "Check-in for LA 482 to Lisbon: terminal 1."},
        ],
        "barcodes": [
            {"format": "PKBarcodeFormatQR",
             "message": "M1LINDQVIST/MARA      EQ3K9XZ HAMLISLA 0482 073Y014C0042 100",
             "messageEncoding": "iso-8859-1", "altText": "Q3K9XZ"},
            {"format": "PKBarcodeFormatPDF417",
             "message": "M1LINDQVIST/MARA      EQ3K9XZ HAMLISLA 0482 073Y014C0042 100",
             "messageEncoding": "iso-8859-1", "altText": "Q3K9XZ"},
        ],
        "semantics": {
            "airlineCode": "LA",
            "flightNumber": 482,
            "departureAirportCode": "HAM",
            "destinationAirportCode": "LIS",
            "passengerName": {"givenName": "Mara", "familyName": "Lindqvist"},
            "seats": [{"seatRow": "14", "seatNumber": "C", "seatType": "Economy"}],
        },
        "boardingPass": {
            "transitType": "PKTransitTypeAir",
            "headerFields": [
                {"key": "gate", "label": "gate.label", "value": "B12", "changeMessage": "gate.changed"},
            ],
            "primaryFields": [
                {"key": "origin", "label": "city.hamburg", "value": "HAM"},
                {"key": "destination", "label": "city.lisbon", "value": "LIS"},
            ],
            "secondaryFields": [
                {"key": "passenger", "label": "passenger.label", "value": "Mara Lindqvist"},
                {"key": "boarding", "label": "boarding.label", "value": "2027-03-14T09:40:00+01:00",
                 "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"},
                {"key": "seat", "label": "seat.label", "value": "14C", "textAlignment": "PKTextAlignmentRight"},
            ],
            "auxiliaryFields": [
                {"key": "flight", "label": "flight.label", "value": "LA 482"},
                {"key": "departs", "label": "departs.label", "value": "2027-03-14T10:10:00+01:00",
                 "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleShort"},
                {"key": "group", "label": "group.label", "value": 3, "textAlignment": "PKTextAlignmentRight"},
                {"key": "class", "label": "class.label", "value": "class.economy", "row": 1},
                {"key": "bags", "label": "bags.label", "value": "bags.value", "row": 1},
            ],
            "backFields": [
                {"key": "booking", "label": "booking.label", "value": "Q3K9XZ"},
                {"key": "frequentFlyer", "label": "frequentFlyer.label", "value": "LA 40 1187 22"},
                {"key": "terms", "label": "terms.label", "value": "terms.text"},
            ],
        },
    })
    write_catalogue(folder, "en", {
        "flight.description": "Boarding pass Hamburg – Lisbon",
        "gate.label": "Gate", "gate.changed": "Your gate is now %@.",
        "city.hamburg": "Hamburg", "city.lisbon": "Lisbon",
        "passenger.label": "Passenger", "boarding.label": "Boarding", "seat.label": "Seat",
        "flight.label": "Flight", "departs.label": "Departs", "group.label": "Group",
        "class.label": "Class", "class.economy": "Economy",
        "bags.label": "Baggage", "bags.value": "1 × 23 kg",
        "booking.label": "Booking reference", "frequentFlyer.label": "Frequent flyer",
        "terms.label": "Conditions",
        "terms.text": "The gate closes 20 minutes before departure.\nThis boarding pass is not transferable.",
    })
    write_catalogue(folder, "de", {
        "flight.description": "Bordkarte Hamburg – Lissabon",
        "gate.label": "Gate", "gate.changed": "Ihr Gate ist jetzt %@.",
        "city.hamburg": "Hamburg", "city.lisbon": "Lissabon",
        "passenger.label": "Passagier", "boarding.label": "Einsteigen", "seat.label": "Sitz",
        "flight.label": "Flug", "departs.label": "Abflug", "group.label": "Gruppe",
        "class.label": "Klasse", "class.economy": "Economy",
        "bags.label": "Gepäck", "bags.value": "1 × 23 kg",
        "booking.label": "Buchungscode", "frequentFlyer.label": "Vielfliegernummer",
        "terms.label": "Bedingungen",
        "terms.text": "Das Gate schließt 20 Minuten vor Abflug.\nDiese Bordkarte ist nicht übertragbar.",
    })
    write_catalogue(folder, "fr", {
        "flight.description": "Carte d’embarquement Hambourg – Lisbonne",
        "gate.label": "Porte", "gate.changed": "Votre porte est maintenant %@.",
        "city.hamburg": "Hambourg", "city.lisbon": "Lisbonne",
        "passenger.label": "Passager", "boarding.label": "Embarquement", "seat.label": "Siège",
        "flight.label": "Vol", "departs.label": "Départ", "group.label": "Groupe",
        "class.label": "Classe", "class.economy": "Économique",
        "bags.label": "Bagages", "bags.value": "1 × 23 kg",
        "booking.label": "Référence", "frequentFlyer.label": "Grand voyageur",
        "terms.label": "Conditions",
        "terms.text": "La porte ferme 20 minutes avant le départ.\nCette carte n’est pas cessible.",
    }, utf16=True)

    def icon(c):
        c.circle(14.5, 14.5, 14, amber)
        plane(c, 14.5, 14.5, 20, navy)

    def logo(c):
        c.ring(20, 20, 18, 2.5, amber)
        plane(c, 20, 20, 26, white)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)


def train():
    folder = new_folder("train")
    blue, white, pale = hex_colour("204080"), hex_colour("ffffff"), hex_colour("b4c8eb")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.rail",
        "serialNumber": "LUM-2026-0042",
        "organizationName": "Lumbra Rail",
        "description": "journey.description",
        "logoText": "Lumbra Rail",
        "foregroundColor": css(white),
        "backgroundColor": css(blue),
        "labelColor": "rgba(255, 255, 255, 0.7)",
        "relevantDate": "2026-12-24T08:15:00+01:00",
        "locations": [{"latitude": 52.5251, "longitude": 13.3694, "relevantText": "Berlin Hbf"}],
        "barcodes": [
            {"format": "PKBarcodeFormatPDF417", "message": "LUM-2026-0042|LR 1007|Car 7|Seat 45",
             "messageEncoding": "iso-8859-1", "altText": "LUM-2026-0042"},
        ],
        "semantics": {"seats": [{"seatSection": "7", "seatRow": "12", "seatNumber": "45"}]},
        "boardingPass": {
            "transitType": "PKTransitTypeTrain",
            "headerFields": [
                {"key": "departure", "label": "departure.label", "value": "2026-12-24T08:15:00+01:00",
                 "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"},
            ],
            "primaryFields": [
                {"key": "origin", "label": "from.label", "value": "Berlin Hbf"},
                {"key": "destination", "label": "to.label", "value": "München Hbf"},
            ],
            "secondaryFields": [
                {"key": "train", "label": "train.label", "value": "LR 1007"},
                {"key": "platform", "label": "platform.label", "value": "14", "changeMessage": "platform.changed"},
            ],
            "auxiliaryFields": [
                {"key": "car", "label": "car.label", "value": 7, "row": 0},
                {"key": "seat", "label": "seat.label", "value": "45", "row": 0},
                {"key": "fare", "label": "fare.label", "value": 89.9, "currencyCode": "EUR", "row": 1},
            ],
            "backFields": [{"key": "terms", "label": "terms.label", "value": "terms.text"}],
        },
    })
    write_catalogue(folder, "en", {
        "journey.description": "Train ticket Berlin – Munich",
        "departure.label": "Departure", "from.label": "From", "to.label": "To", "train.label": "Train",
        "platform.label": "Platform", "platform.changed": "Your train now leaves from platform %@.",
        "car.label": "Car", "seat.label": "Seat", "fare.label": "Fare", "terms.label": "Terms",
        "terms.text": "Valid only on the train shown.\nNot transferable.",
    })
    write_catalogue(folder, "de", {
        "journey.description": "Fahrkarte Berlin – München",
        "departure.label": "Abfahrt", "from.label": "Von", "to.label": "Nach", "train.label": "Zug",
        "platform.label": "Gleis", "platform.changed": "Ihr Zug fährt jetzt von Gleis %@.",
        "car.label": "Wagen", "seat.label": "Platz", "fare.label": "Preis", "terms.label": "Bedingungen",
        "terms.text": "Gültig nur im angegebenen Zug.\nNicht übertragbar.",
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, white)
        train_front(c, 14.5, 14, 18, blue, white)

    def logo(c):
        train_front(c, 20, 17, 28, white, blue)
        c.line(2, 36, 38, 36, 2, pale)

    # No 3x images here, so that a 3x screen gets the 2x ones: the images guide shows that fallback.
    write_images(folder, "icon", 29, 29, icon, densities=(1, 2))
    write_images(folder, "logo", 40, 40, logo, densities=(1, 2))


def concert():
    folder = new_folder("concert")
    night, white, pink, violet = hex_colour("28143c"), hex_colour("ffffff"), hex_colour("ff8cbe"), hex_colour("6a3fa0")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.events",
        "serialNumber": "KH-2027-05-22-B-118",
        "organizationName": "Kesselhaus Arena",
        "description": "Concert ticket: The Velvet Lanterns",
        "logoText": "Kesselhaus Arena",
        "foregroundColor": css(white),
        "backgroundColor": css(night),
        "labelColor": css(pink),
        "relevantDate": "2027-05-22T19:00:00+02:00",
        "expirationDate": "2027-05-23T03:00:00+02:00",
        "locations": [{"latitude": 51.3397, "longitude": 12.3731, "relevantText": "Doors open at 19:00, entrance B."}],
        "barcodes": [{"format": "PKBarcodeFormatAztec", "message": "KH27-0522-B118-7731", "altText": "B118-7731"}],
        "semantics": {
            "eventName": "The Velvet Lanterns – Lantern Light Tour",
            "seats": [{"seatSection": "B", "seatRow": "11", "seatNumber": "8"}],
        },
        "eventTicket": {
            "headerFields": [{"key": "date", "label": "Date", "value": "2027-05-22T20:00:00+02:00",
                              "dateStyle": "PKDateStyleShort", "timeStyle": "PKDateStyleNone"}],
            "primaryFields": [{"key": "event", "label": "Concert", "value": "The Velvet Lanterns"}],
            "secondaryFields": [
                {"key": "doors", "label": "Doors", "value": "2027-05-22T19:00:00+02:00",
                 "dateStyle": "PKDateStyleNone", "timeStyle": "PKDateStyleShort"},
                {"key": "entrance", "label": "Entrance", "value": "B", "textAlignment": "PKTextAlignmentRight"},
            ],
            "auxiliaryFields": [
                {"key": "section", "label": "Section", "value": "B"},
                {"key": "row", "label": "Row", "value": 11},
                {"key": "seat", "label": "Seat", "value": 8},
                {"key": "price", "label": "Price", "value": 54.5, "currencyCode": "EUR"},
            ],
            "backFields": [
                {"key": "venue", "label": "Venue", "value": "Kesselhaus Arena\nAm Gaswerk 3\nLeipzig"},
                {"key": "info", "label": "Good to know",
                 "value": "No re-entry after 22:00. Cloakroom on level 1."},
            ],
        },
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, pink)
        c.circle(11, 20, 4, night)
        c.line(14.6, 20, 14.6, 6.5, 2, night)
        c.polygon([(13.6, 6), (21, 9), (21, 12), (13.6, 9.5)], night)

    def logo(c):
        for i, colour in enumerate((pink, white, pink)):
            c.rounded_rect(4 + i * 12, 30 - (i + 2) * 6, 12 + i * 12, 36, 2, colour)

    def strip(c):
        c.gradient(violet, night)
        for i, x in enumerate((60, 150, 240, 320)):
            beam = (pink if i % 2 else white)[:3] + (0.22,)
            c.polygon([(x - 3, 0), (x + 3, 0), (x + 40 - i * 25, 98), (x - 10 - i * 25, 98)], beam)
        for i in range(26):
            x = 8 + i * 14.5 + (i % 3) * 2
            c.circle(x, 92 - (i % 2) * 3, 8, hex_colour("120a1c"))
            c.circle(x, 78 - (i % 2) * 3, 5, hex_colour("120a1c"))

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)
    write_images(folder, "strip", 375, 98, strip)


def coupon():
    folder = new_folder("coupon")
    cream, brown, orange, gold = hex_colour("fff1c9"), hex_colour("5a3214"), hex_colour("d2691e"), hex_colour("f4b400")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.marigold",
        "serialNumber": "MB-SPRING-2027-00317",
        "organizationName": "Marigold Bakery",
        "description": "Marigold Bakery: two pastries for the price of one",
        "logoText": "Marigold Bakery",
        "foregroundColor": css(brown),
        "backgroundColor": css(cream),
        "labelColor": css(orange),
        "expirationDate": "2027-04-30T18:00:00+02:00",
        "locations": [{"latitude": 48.1372, "longitude": 11.5756, "relevantText": "Fresh pastries around the corner."}],
        "barcodes": [{"format": "PKBarcodeFormatCode128", "message": "MB2FOR1-00317", "altText": "MB2FOR1-00317"}],
        "coupon": {
            "primaryFields": [{"key": "offer", "label": "Any pastry", "value": "2 for 1"}],
            "secondaryFields": [{"key": "expires", "label": "Valid until", "value": "2027-04-30T18:00:00+02:00",
                                 "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleNone"}],
            "auxiliaryFields": [{"key": "shop", "label": "Shop", "value": "Sendlinger Straße 12"}],
            "backFields": [{"key": "terms", "label": "Terms",
                            "value": "One coupon per visit. Not valid with other offers."}],
        },
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, cream)
        flower(c, 14.5, 14.5, 24, gold, orange)

    def logo(c):
        flower(c, 20, 20, 34, gold, orange)

    def strip(c):
        c.gradient(hex_colour("ffd98a"), hex_colour("f6b95c"))
        for i in range(9):
            x = 20 + i * 42
            flower(c, x, 30 + (i % 2) * 40, 34, gold if i % 2 else hex_colour("ffffff", 0.85), orange)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)
    write_images(folder, "strip", 375, 123, strip)


def store_card():
    folder = new_folder("storecard")
    green, white, mint, dark = hex_colour("1e5a3c"), hex_colour("ffffff"), hex_colour("bee6aa"), hex_colour("123d28")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.fennel",
        "serialNumber": "FC-6620-1187-0093",
        "organizationName": "Fennel & Co. Grocers",
        "description": "Fennel & Co. gift card",
        "logoText": "Fennel & Co.",
        "foregroundColor": css(white),
        "backgroundColor": css(green),
        "labelColor": css(mint),
        "barcodes": [{"format": "PKBarcodeFormatQR", "message": "FC6620118700935", "altText": "6620 1187 0093"}],
        "storeCard": {
            "primaryFields": [{"key": "balance", "label": "Balance", "value": 37.5, "currencyCode": "EUR"}],
            "secondaryFields": [
                {"key": "holder", "label": "Card holder", "value": "Jonas Albers"},
                {"key": "points", "label": "Points", "value": 1240, "textAlignment": "PKTextAlignmentRight"},
            ],
            "backFields": [
                {"key": "number", "label": "Card number", "value": "6620 1187 0093"},
                {"key": "shops", "label": "Shops", "value": "Lindenplatz 4, Hafenstraße 19"},
            ],
        },
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, mint)
        leaf(c, 14.5, 14.5, 20, green, mint)

    def logo(c):
        leaf(c, 20, 20, 34, mint, green)

    def strip(c):
        c.gradient(hex_colour("2f7a50"), dark)
        for i in range(10):
            leaf(c, 18 + i * 38, 40 + (i % 3) * 22, 46 - (i % 2) * 14, mint[:3] + (0.35 + 0.2 * (i % 2),), dark)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)
    write_images(folder, "strip", 375, 144, strip)


def membership():
    folder = new_folder("membership")
    slate, white, orange, stone = hex_colour("3c3c42"), hex_colour("ffffff"), hex_colour("ffaa3c"), hex_colour("8c8c96")
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.quarrylane",
        "serialNumber": "QL-M-04417",
        "organizationName": "Quarry Lane Climbing",
        "description": "Quarry Lane Climbing membership",
        "logoText": "Quarry Lane",
        "foregroundColor": css(white),
        "backgroundColor": css(slate),
        "labelColor": css(orange),
        "expirationDate": "2027-12-31T23:59:00+01:00",
        "barcodes": [{"format": "PKBarcodeFormatQR", "message": "QLM04417", "altText": "QL-M-04417"}],
        "generic": {
            "primaryFields": [{"key": "member", "label": "Member", "value": "Ines Okafor"}],
            "secondaryFields": [
                {"key": "plan", "label": "Plan", "value": "Boulder & Rope, yearly"},
                {"key": "since", "label": "Member since", "value": "2024-02-01T00:00:00+01:00",
                 "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleNone"},
            ],
            "auxiliaryFields": [
                {"key": "belay", "label": "Belay check", "value": "Passed"},
                {"key": "locker", "label": "Locker", "value": 27, "textAlignment": "PKTextAlignmentRight"},
            ],
            "backFields": [{"key": "hours", "label": "Opening hours",
                            "value": "Mon–Fri 10:00–23:00\nSat–Sun 09:00–22:00"}],
        },
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, orange)
        mountains(c, 3, 22, 23, 15, stone, slate, white)

    def logo(c):
        mountains(c, 1, 36, 38, 30, stone, orange, white)

    def thumbnail(c):
        c.rounded_rect(0, 0, 90, 90, 10, hex_colour("52525a"))
        c.circle(64, 28, 12, orange)
        mountains(c, 4, 84, 82, 60, stone, hex_colour("2a2a2f"), white)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)
    write_images(folder, "thumbnail", 90, 90, thumbnail)


def poster():
    """A concert ticket for the poster layout: the event lives in the semantic tags."""
    folder = new_folder("poster")
    ink, cream, coral, teal = hex_colour("1b1030"), hex_colour("fff4e0"), hex_colour("ff6f59"), hex_colour("2ec4b6")
    artwork = {}

    def draw_artwork(c):
        c.gradient(hex_colour("3a1c71"), ink)
        c.circle(180, 150, 96, coral[:3] + (0.9,))
        c.ring(180, 150, 118, 4, cream[:3] + (0.6,))
        for i in range(7):
            x = 20 + i * 55
            c.polygon([(x, 448), (x + 30, 300 - (i % 3) * 40), (x + 60, 448)], teal[:3] + (0.35 + 0.08 * (i % 3),))
        for i in range(24):
            x = 6 + i * 15.5 + (i % 3) * 2
            c.circle(x, 436 - (i % 2) * 4, 9, hex_colour("0d0818"))
            c.circle(x, 420 - (i % 2) * 4, 6, hex_colour("0d0818"))
        if c.density == 1:
            artwork["png"] = c.png()

    def icon(c):
        c.circle(14.5, 14.5, 14, coral)
        c.ring(14.5, 14.5, 8, 2.5, ink)
        c.circle(14.5, 14.5, 3, ink)

    def logo(c):
        c.circle(20, 20, 17, coral)
        c.ring(20, 20, 10, 3, ink)
        c.circle(20, 20, 4, ink)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)
    write_images(folder, "artwork", 358, 448, draw_artwork)

    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.events",
        "serialNumber": "SL-2027-07-09-F-204",
        "organizationName": "Seelicht Open Air",
        "description": "Concert ticket: Nordlys Orchestra at Seelicht Open Air",
        "logoText": "Seelicht",
        "eventLogoText": "Seelicht Open Air",
        "foregroundColor": css(cream),
        "backgroundColor": css(ink),
        "labelColor": css(coral),
        "footerBackgroundColor": css(teal),
        "preferredStyleSchemes": ["posterEventTicket", "eventTicket"],
        "relevantDates": [
            {"startDate": "2027-07-09T17:30:00+02:00", "endDate": "2027-07-09T23:30:00+02:00"},
            {"date": "2027-07-08T12:00:00+02:00"},
        ],
        "expirationDate": "2027-07-10T04:00:00+02:00",
        "barcodes": [{"format": "PKBarcodeFormatQR", "message": "SL27-0709-F204-5512", "altText": "F204-5512"}],
        "semantics": {
            "eventType": "PKEventTypeLivePerformance",
            "eventName": "Nordlys Orchestra – Midsummer Night",
            "genre": "Orchestral",
            "performerNames": ["Nordlys Orchestra", "Ines Varga"],
            "eventStartDate": "2027-07-09T20:00:00+02:00",
            "eventEndDate": "2027-07-09T23:00:00+02:00",
            "venueName": "Seebühne am Westufer",
            "venueRegionName": "Lake Constance",
            "venueEntranceGate": "West 2",
            "venueLocation": {"latitude": 47.6603, "longitude": 9.1758},
            "venueDoorsOpenDate": "2027-07-09T18:00:00+02:00",
            "venueParkingLotsOpenDate": "2027-07-09T16:30:00+02:00",
            "admissionLevel": "Front Lawn",
            "admissionLevelAbbreviation": "FL",
            "attendeeName": "Jonas Ebner",
            "seats": [{"seatSection": "F", "seatRow": "4", "seatNumber": "12", "seatType": "Lawn chair",
                       "seatSectionColor": "#FF6F59"}],
            "totalPrice": {"amount": "64.00", "currencyCode": "EUR"},
            "tailgatingAllowed": False,
        },
        "eventTicket": {
            "primaryFields": [{"key": "event", "label": "Concert", "value": "Nordlys Orchestra"}],
            "secondaryFields": [
                {"key": "date", "label": "Date", "value": "2027-07-09T20:00:00+02:00",
                 "dateStyle": "PKDateStyleMedium", "timeStyle": "PKDateStyleShort"},
                {"key": "admission", "label": "Admission", "value": "Front Lawn"},
            ],
            "additionalInfoFields": [
                {"key": "bring", "label": "Bring along", "value": "Blanket or low chair; no glass bottles."},
                {"key": "shuttle", "label": "Shuttle", "value": "Free boat shuttle from the harbour every 20 minutes."},
            ],
            "backFields": [
                {"key": "venue", "label": "Venue", "value": "Seebühne am Westufer\nUferweg 5\nKonstanz"},
                {"key": "weather", "label": "Weather", "value": "The concert takes place in light rain."},
            ],
        },
        "upcomingPassInformation": [{
            "type": "event",
            "identifier": "afterglow",
            "name": "Afterglow: harbour session",
            "isActive": True,
            "dateInformation": {"date": "2027-07-09T23:15:00+02:00", "timeZone": "Europe/Berlin"},
            "semantics": {"venueName": "Hafenbar Seelicht", "performerNames": ["Ines Varga Trio"],
                          "eventStartDate": "2027-07-09T23:15:00+02:00"},
            "backFields": [{"key": "entry", "label": "Entry", "value": "Free with this ticket."}],
            "URLs": {"directionsInformationURL": "https://seelicht.example.org/harbour"},
            "images": {"headerImage": {"URLs": [{
                "URL": "https://seelicht.example.org/img/afterglow.png",
                "SHA256": hashlib.sha256(artwork["png"]).hexdigest(),
            }]}},
        }],
        "directionsInformationURL": "https://seelicht.example.org/directions",
        "bagPolicyURL": "https://seelicht.example.org/bags",
        "contactVenueEmail": "tickets@seelicht.example.org",
        "contactVenuePhoneNumber": "+49 7531 555 0199",
    })


def semantic_flight():
    """A boarding pass that keeps the whole journey in its semantic tags."""
    folder = new_folder("semanticflight")
    sky, white, gold = hex_colour("0b3954"), hex_colour("ffffff"), hex_colour("ffc857")
    bcbp = "M1EBNER/JONAS         ER7K2QM HAMKEFLA 0731 169Y021A0017 100"
    write_pass(folder, {
        "passTypeIdentifier": "pass.org.lumbra.air",
        "serialNumber": "LA-0731-R7K2QM-21A",
        "organizationName": "Lumbra Air",
        "description": "Boarding pass Hamburg – Reykjavík",
        "foregroundColor": css(white),
        "backgroundColor": css(sky),
        "labelColor": css(gold),
        "preferredStyleSchemes": ["semanticBoardingPass", "boardingPass"],
        "relevantDates": [{"startDate": "2027-06-18T06:10:00Z", "endDate": "2027-06-18T11:05:00Z"}],
        "expirationDate": "2027-06-19T00:00:00Z",
        "barcodes": [{"format": "PKBarcodeFormatQR", "message": bcbp, "messageEncoding": "iso-8859-1",
                      "altText": "R7K2QM"}],
        "semantics": {
            "transitProvider": "Lumbra Air",
            "airlineCode": "LA",
            "flightCode": "LA 731",
            "flightNumber": 731,
            "departureAirportCode": "HAM",
            "departureAirportName": "Hamburg Airport",
            "departureCityName": "Hamburg",
            "departureLocationTimeZone": "Europe/Berlin",
            "departureTerminal": "1",
            "departureGate": "B12",
            "departureLocation": {"latitude": 53.6304, "longitude": 9.9882},
            "destinationAirportCode": "KEF",
            "destinationAirportName": "Keflavík International",
            "destinationCityName": "Reykjavík",
            "destinationLocationTimeZone": "Atlantic/Reykjavik",
            "destinationLocation": {"latitude": 63.985, "longitude": -22.6056},
            "originalBoardingDate": "2027-06-18T07:10:00Z",
            "originalDepartureDate": "2027-06-18T07:40:00Z",
            "currentDepartureDate": "2027-06-18T07:40:00Z",
            "originalArrivalDate": "2027-06-18T11:05:00Z",
            "boardingGroup": "2",
            "boardingZone": "B",
            "boardingSequenceNumber": "017",
            "confirmationNumber": "R7K2QM",
            "passengerName": {"givenName": "Jonas", "familyName": "Ebner"},
            "seats": [{"seatRow": "21", "seatNumber": "A", "seatType": "Window"}],
            "ticketFareClass": "Economy",
            "securityScreening": "Fast Lane",
            "membershipProgramName": "Lumbra Miles",
            "membershipProgramNumber": "LM 4402 1187",
            "membershipProgramStatus": "Silver",
        },
        "boardingPass": {
            "transitType": "PKTransitTypeAir",
            "backFields": [{"key": "terms", "label": "Conditions",
                            "value": "The gate closes 20 minutes before departure."}],
        },
        "transitProviderWebsiteURL": "https://air.lumbra.example.org",
        "transitProviderEmail": "help@air.lumbra.example.org",
        "changeSeatURL": "https://air.lumbra.example.org/seat/R7K2QM",
    })

    def icon(c):
        c.circle(14.5, 14.5, 14, gold)
        plane(c, 14.5, 14.5, 20, sky)

    def logo(c):
        c.rounded_rect(1, 4, 39, 36, 8, gold)
        plane(c, 20, 20, 26, sky)

    write_images(folder, "icon", 29, 29, icon)
    write_images(folder, "logo", 40, 40, logo)


def write_manifest(folder):
    """The SHA-1 of every file, as a manifest lists them; the examples carry no signature."""
    digests = {}
    for directory, _, files in os.walk(folder):
        for file in files:
            path = os.path.join(directory, file)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            if relative != "manifest.json":
                with open(path, "rb") as data:
                    digests[relative] = hashlib.sha1(data.read()).hexdigest()
    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as out:
        json.dump(dict(sorted(digests.items())), out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    for make in (flight, train, concert, coupon, store_card, membership, poster, semantic_flight):
        make()
    for folder in FOLDERS:
        write_manifest(folder)
