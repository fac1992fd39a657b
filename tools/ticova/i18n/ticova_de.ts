<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>view</name>
    <message>
        <source>Previous pass</source>
        <translation>Voriger Pass</translation>
    </message>
    <message>
        <source>Next pass</source>
        <translation>Nächster Pass</translation>
    </message>
    <message>
        <source>Pass %1 of %2 · </source>
        <translation>Pass %1 von %2 · </translation>
    </message>
    <message>
        <source>Click or press space to see the front</source>
        <translation>Klicken oder Leertaste drücken für die Vorderseite</translation>
    </message>
    <message>
        <source>Click or press space to see the back</source>
        <translation>Klicken oder Leertaste drücken für die Rückseite</translation>
    </message>
    <message>
        <source>Open passes</source>
        <translation>Pässe öffnen</translation>
    </message>
    <message>
        <source>Passes (*.pkpass *.pkpasses)</source>
        <translation>Pässe (*.pkpass *.pkpasses)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Passes in the wallet</source>
        <translation>Pässe im Wallet</translation>
    </message>
    <message>
        <source>Choose a pass to open</source>
        <translation>Pass zum Öffnen wählen</translation>
    </message>
    <message>
        <source>Open a file…</source>
        <translation>Datei öffnen …</translation>
    </message>
    <message>
        <source> · Escape for the wallet</source>
        <translation> · Escape für das Wallet</translation>
    </message>
</context>
</TS>
