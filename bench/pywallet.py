#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The peer of the wallet benchmarks: a small wallet as one would write it in an hour with the
standard library alone, a folder of packages and an index in sqlite3 with FTS5.

    pywallet.py make-bundle N FILE   write a bundle of N generated passes like bench_wallet's
    pywallet.py DIR add FILE...      import packages and bundles, one transaction, one sync
    pywallet.py DIR list             one line per pass, by relevant date
    pywallet.py DIR search TEXT      the passes whose texts hold every word of TEXT
"""
import datetime
import hashlib
import io
import json
import os
import sqlite3
import sys
import tempfile
import zipfile

SCHEMA = """
CREATE TABLE IF NOT EXISTS passes (
    id INTEGER PRIMARY KEY, type TEXT NOT NULL, serial TEXT NOT NULL, file TEXT NOT NULL,
    organization TEXT, description TEXT, relevant TEXT, added REAL NOT NULL,
    archived INTEGER NOT NULL DEFAULT 0, pinned INTEGER NOT NULL DEFAULT 0,
    UNIQUE (type, serial));
CREATE VIRTUAL TABLE IF NOT EXISTS passes_text USING fts5(organization, description, fields);
"""


def generated_pass(serial):
    """A boarding pass like bench_wallet's: eight back fields, a relevant date, a 2 KiB icon."""
    fields = [{"key": f"k{i}", "label": f"Label {i}", "value": f"Value {serial * 8 + i}"} for i in range(8)]
    relevant = datetime.datetime(2026, 1, 1, 8) + datetime.timedelta(hours=serial)
    document = {
        "formatVersion": 1,
        "passTypeIdentifier": "pass.org.example.bench",
        "serialNumber": str(serial),
        "teamIdentifier": "TEAM",
        "organizationName": f"Carrier {serial % 37}",
        "description": f"Ticket {serial}",
        "relevantDate": relevant.strftime("%Y-%m-%dT%H:%M:%SZ"),
        "backgroundColor": "rgb(20, 40, 90)",
        "boardingPass": {"transitType": "PKTransitTypeTrain", "backFields": fields},
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("pass.json", json.dumps(document, separators=(",", ":")))
        package.writestr(zipfile.ZipInfo("icon.png"), b"i" * 2048, zipfile.ZIP_STORED)
    return out.getvalue()


def make_bundle(count, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as bundle:
        for serial in range(count):
            bundle.writestr(f"{serial}.pkpass", generated_pass(serial))


def packages_of(path):
    """The packages a file holds: itself, or the entries of a bundle."""
    with open(path, "rb") as file:
        data = file.read()
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        names = archive.namelist()
        if "pass.json" in names:
            return [data]
        return [archive.read(name) for name in names if name.endswith(".pkpass")]


def open_index(directory):
    os.makedirs(os.path.join(directory, "passes"), exist_ok=True)
    db = sqlite3.connect(os.path.join(directory, "index.sqlite"), timeout=30)
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA synchronous = NORMAL")
    db.executescript(SCHEMA)
    return db


def add(directory, files):
    db = open_index(directory)
    folder = os.path.join(directory, "passes")
    with db:
        for path in files:
            for data in packages_of(path):
                with zipfile.ZipFile(io.BytesIO(data)) as package:
                    document = json.loads(package.read("pass.json"))
                kind = next(k for k in ("boardingPass", "coupon", "eventTicket", "generic", "storeCard") if k in document)
                fields = [str(f.get(part, "")) for f in document[kind].get("backFields", []) for part in ("label", "value")]
                identity = (document["passTypeIdentifier"] + "\0" + document["serialNumber"]).encode()
                name = hashlib.sha1(identity).hexdigest() + ".pkpass"
                with tempfile.NamedTemporaryFile(dir=folder, delete=False, suffix=".part") as temporary:
                    temporary.write(data)
                os.replace(temporary.name, os.path.join(folder, name))
                row = db.execute(
                    "INSERT INTO passes (type, serial, file, organization, description, relevant, added)"
                    " VALUES (?, ?, ?, ?, ?, ?, julianday('now')) ON CONFLICT (type, serial) DO UPDATE SET"
                    " organization = excluded.organization, description = excluded.description,"
                    " relevant = excluded.relevant RETURNING id",
                    (document["passTypeIdentifier"], document["serialNumber"], name,
                     document.get("organizationName"), document.get("description"), document.get("relevantDate")),
                ).fetchone()[0]
                db.execute("DELETE FROM passes_text WHERE rowid = ?", (row,))
                db.execute("INSERT INTO passes_text (rowid, organization, description, fields) VALUES (?, ?, ?, ?)",
                           (row, document.get("organizationName"), document.get("description"), "\n".join(fields)))
        os.sync()


def print_rows(rows):
    out = sys.stdout
    for type_, serial, organization, description, relevant, archived, pinned in rows:
        state = "archived" if archived else ("pinned" if pinned else "")
        out.write(f"{type_}/{serial}\t{organization}\t{description}\t{relevant or '-'}\t{state}\n")


ORDER = " ORDER BY archived, pinned DESC, relevant IS NULL, relevant, added DESC"
COLUMNS = "type, serial, organization, description, relevant, archived, pinned"


def list_passes(directory):
    print_rows(open_index(directory).execute(f"SELECT {COLUMNS} FROM passes" + ORDER))


def search(directory, text):
    match = " ".join('"' + word.replace('"', '""') + '"*' for word in text.split())
    print_rows(open_index(directory).execute(
        f"SELECT {COLUMNS} FROM passes WHERE id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH ?)" + ORDER,
        (match,)))


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "make-bundle":
        make_bundle(int(arguments[1]), arguments[2])
    elif len(arguments) >= 3 and arguments[1] == "add":
        add(arguments[0], arguments[2:])
    elif len(arguments) == 2 and arguments[1] == "list":
        list_passes(arguments[0])
    elif len(arguments) >= 3 and arguments[1] == "search":
        search(arguments[0], " ".join(arguments[2:]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
