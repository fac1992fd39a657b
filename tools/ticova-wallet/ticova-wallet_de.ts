<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppSettings</name>
    <message>
        <source>Cannot remove %1</source>
        <translation>%1 lässt sich nicht entfernen</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 lässt sich nicht schreiben: %2</translation>
    </message>
</context>
<context>
    <name>CardDelegate</name>
    <message>
        <source>Enter opens the pass; P pins, A archives, Delete removes.</source>
        <translation>Eingabe öffnet den Pass; P heftet an, A archiviert, Entf entfernt.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Nicht mehr anheften</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Restore from archive</source>
        <translation>Aus dem Archiv holen</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Keeps your passes, reminds you of them and keeps them up to date.</source>
        <translation>Bewahrt Ihre Pässe auf, erinnert Sie an sie und hält sie aktuell.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformationen an.</translation>
    </message>
    <message>
        <source>The wallet folder (default: %1).</source>
        <translation>Der Ordner der Brieftasche (Vorgabe: %1).</translation>
    </message>
    <message>
        <source>Run without a window: remind and update only.</source>
        <translation>Ohne Fenster laufen: nur erinnern und aktualisieren.</translation>
    </message>
    <message>
        <source>Act as if it were DATETIME (ISO 8601).</source>
        <translation>So handeln, als wäre es DATETIME (ISO 8601).</translation>
    </message>
    <message>
        <source>Allow updates over plain HTTP, for a server on this machine.</source>
        <translation>Aktualisierungen über unverschlüsseltes HTTP erlauben, für einen Server auf diesem Rechner.</translation>
    </message>
    <message>
        <source>Minutes between updates (default: 240).</source>
        <translation>Minuten zwischen Aktualisierungen (Vorgabe: 240).</translation>
    </message>
    <message>
        <source>Write a picture of the window to FILE and quit.</source>
        <translation>Ein Bild des Fensters in FILE schreiben und beenden.</translation>
    </message>
    <message>
        <source>Passes and bundles to add.</source>
        <translation>Hinzuzufügende Pässe und Passsammlungen.</translation>
    </message>
    <message>
        <source>ticova-wallet: &quot;%1&quot; is no date and time: write it as 2026-12-24T18:30:00+01:00</source>
        <translation>ticova-wallet: „%1“ ist kein Datum mit Uhrzeit: schreiben Sie es wie 2026-12-24T18:30:00+01:00</translation>
    </message>
    <message>
        <source>ticova-wallet: the update interval must be a number of minutes</source>
        <translation>ticova-wallet: der Abstand der Aktualisierungen muss eine Zahl von Minuten sein</translation>
    </message>
    <message>
        <source>Wait for the desktop&apos;s calls on the session bus, without a window until one is asked for.</source>
        <translation>Auf die Aufrufe des Desktops am Sitzungsbus warten, ohne Fenster, bis eines verlangt wird.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Wallet</source>
        <translation>Brieftasche</translation>
    </message>
    <message>
        <source>%1 passes added or updated</source>
        <translation>%1 Pässe hinzugefügt oder aktualisiert</translation>
    </message>
    <message>
        <source>Pass added</source>
        <translation>Pass hinzugefügt</translation>
    </message>
    <message>
        <source>A new version of this pass</source>
        <translation>Eine neue Fassung dieses Passes</translation>
    </message>
    <message>
        <source>This pass is already in your wallet</source>
        <translation>Dieser Pass ist schon in Ihrer Brieftasche</translation>
    </message>
    <message>
        <source>Not added: %1</source>
        <translation>Nicht hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Vergangen</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archiviert</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Back to all passes</source>
        <translation>Zurück zu allen Pässen</translation>
    </message>
    <message>
        <source>Search passes</source>
        <translation>Pässe durchsuchen</translation>
    </message>
    <message>
        <source>Add…</source>
        <translation>Hinzufügen…</translation>
    </message>
    <message>
        <source>Add passes from files</source>
        <translation>Pässe aus Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Passes</source>
        <translation>Pässe</translation>
    </message>
    <message>
        <source>No pass matches</source>
        <translation>Kein Pass passt</translation>
    </message>
    <message>
        <source>Drop passes here, or add them with Add…</source>
        <translation>Pässe hier ablegen oder mit „Hinzufügen…“ hinzufügen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Add passes</source>
        <translation>Pässe hinzufügen</translation>
    </message>
    <message>
        <source>Passes (*.pkpass *.pkpasses)</source>
        <translation>Pässe (*.pkpass *.pkpasses)</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>Show pass</source>
        <translation>Pass zeigen</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Brieftasche</translation>
    </message>
</context>
<context>
    <name>PassActions</name>
    <message>
        <source>Pinned %1</source>
        <translation>%1 angeheftet</translation>
    </message>
    <message>
        <source>Unpinned %1</source>
        <translation>%1 nicht mehr angeheftet</translation>
    </message>
    <message>
        <source>Archived %1</source>
        <translation>%1 archiviert</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <translation>%1 aus dem Archiv geholt</translation>
    </message>
    <message>
        <source>Removed %1</source>
        <translation>%1 entfernt</translation>
    </message>
    <message>
        <source>The wallet holds no such pass.</source>
        <translation>Die Brieftasche enthält keinen solchen Pass.</translation>
    </message>
</context>
<context>
    <name>PassImporter</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
</context>
<context>
    <name>PassPage</name>
    <message>
        <source>What changed: %1</source>
        <translation>Was sich geändert hat: %1</translation>
    </message>
    <message>
        <source>What changed</source>
        <translation>Was sich geändert hat</translation>
    </message>
    <message>
        <source>Card of %1, %2</source>
        <translation>Karte von %1, %2</translation>
    </message>
    <message>
        <source>Back of the card; Space turns it over</source>
        <translation>Rückseite der Karte; Leertaste wendet sie</translation>
    </message>
    <message>
        <source>Front of the card; Space turns it over</source>
        <translation>Vorderseite der Karte; Leertaste wendet sie</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>Back of card</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Nicht mehr anheften</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Restore from archive</source>
        <translation>Aus dem Archiv holen</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Barcode: %1</source>
        <translation>Strichcode: %1</translation>
    </message>
</context>
<context>
    <name>PlaceWatch</name>
    <message>
        <source>You are near a place of this pass.</source>
        <translation>Sie sind in der Nähe eines Orts dieses Passes.</translation>
    </message>
</context>
<context>
    <name>ReminderService</name>
    <message>
        <source>Starts at %1</source>
        <translation>Beginnt um %1</translation>
    </message>
    <message>
        <source>Started at %1</source>
        <translation>Begann um %1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Remind me before (minutes)</source>
        <translation>Vorher erinnern (Minuten)</translation>
    </message>
    <message>
        <source>Boarding passes</source>
        <translation>Bordkarten</translation>
    </message>
    <message>
        <source>Event tickets</source>
        <translation>Eintrittskarten</translation>
    </message>
    <message>
        <source>Coupons</source>
        <translation>Gutscheine</translation>
    </message>
    <message>
        <source>Store cards</source>
        <translation>Kundenkarten</translation>
    </message>
    <message>
        <source>Other passes</source>
        <translation>Andere Pässe</translation>
    </message>
    <message>
        <source>Minutes before for %1</source>
        <translation>Minuten vorher für %1</translation>
    </message>
    <message>
        <source>Start with the session to remind and update in the background</source>
        <translation>Mit der Sitzung starten, um im Hintergrund zu erinnern und zu aktualisieren</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Wallet</source>
        <translation>Brieftasche</translation>
    </message>
    <message>
        <source>ticova-wallet: cannot open the wallet: %1</source>
        <translation>ticova-wallet: die Brieftasche lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>ticova-wallet: cannot write %1</source>
        <translation>ticova-wallet: %1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>ticova-wallet: the running wallet did not answer: %1</source>
        <translation>ticova-wallet: die laufende Brieftasche hat nicht geantwortet: %1</translation>
    </message>
</context>
</TS>
