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
</context>
</TS>
