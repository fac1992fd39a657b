<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>bundle</name>
    <message>
        <source>Lists the passes of a .pkpasses bundle, one line each, and says why an entry is not a pass.</source>
        <translation>Listet die Pässe eines .pkpasses-Bündels auf, je eine Zeile, und sagt, warum ein Eintrag kein Pass ist.</translation>
    </message>
    <message>
        <source>Print one JSON document instead of text.</source>
        <translation>Ein JSON-Dokument statt Text ausgeben.</translation>
    </message>
    <message>
        <source>The .pkpasses file to read.</source>
        <translation>Die zu lesende .pkpasses-Datei.</translation>
    </message>
    <message>
        <source>not a pass: %1</source>
        <translation>kein Pass: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable bundle: it holds no pass</source>
        <translation>„%1“ ist kein lesbares Bündel: es enthält keinen Pass</translation>
    </message>
</context>
<context>
    <name>describe</name>
    <message>
        <source>boarding pass</source>
        <translation>Bordkarte</translation>
    </message>
    <message>
        <source>coupon</source>
        <translation>Gutschein</translation>
    </message>
    <message>
        <source>event ticket</source>
        <translation>Eintrittskarte</translation>
    </message>
    <message>
        <source>generic pass</source>
        <translation>allgemeiner Pass</translation>
    </message>
    <message>
        <source>store card</source>
        <translation>Kundenkarte</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Pass type</source>
        <translation>Passtyp</translation>
    </message>
    <message>
        <source>Logo text</source>
        <translation>Logotext</translation>
    </message>
    <message>
        <source>Relevant</source>
        <translation>Relevant</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Läuft ab</translation>
    </message>
    <message>
        <source>Voided</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>background %1</source>
        <translation>Hintergrund %1</translation>
    </message>
    <message>
        <source>foreground %1</source>
        <translation>Vordergrund %1</translation>
    </message>
    <message>
        <source>label %1</source>
        <translation>Beschriftung %1</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1 (of %2)</source>
        <translation>%1 (von %2)</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Header fields</source>
        <translation>Kopffelder</translation>
    </message>
    <message>
        <source>Primary fields</source>
        <translation>Hauptfelder</translation>
    </message>
    <message>
        <source>Secondary fields</source>
        <translation>Nebenfelder</translation>
    </message>
    <message>
        <source>Auxiliary fields, row %1</source>
        <translation>Zusatzfelder, Zeile %1</translation>
    </message>
    <message>
        <source>Auxiliary fields</source>
        <translation>Zusatzfelder</translation>
    </message>
    <message>
        <source>Back fields</source>
        <translation>Rückseitenfelder</translation>
    </message>
    <message>
        <source>Barcodes</source>
        <translation>Barcodes</translation>
    </message>
    <message>
        <source>(shown as &quot;%1&quot;)</source>
        <translation>(angezeigt als „%1“)</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Seats</source>
        <translation>Sitze</translation>
    </message>
    <message>
        <source>section %1</source>
        <translation>Bereich %1</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>Reihe %1</translation>
    </message>
    <message>
        <source>seat %1</source>
        <translation>Platz %1</translation>
    </message>
    <message>
        <source>aisle %1</source>
        <translation>Gang %1</translation>
    </message>
    <message>
        <source>level %1</source>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>cannot be decoded</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
</context>
<context>
    <name>diff</name>
    <message>
        <source>Prints what changed from OLD to NEW, two versions of one pass, one line per change, as a user would be told.
Exit codes: 0 compared, 1 unreadable or not versions of one pass, 2 usage error.</source>
        <translation>Gibt aus, was sich von OLD zu NEW, zwei Fassungen eines Passes, geändert hat, eine Zeile je Änderung, so wie man es dem Nutzer sagen würde.
Exit-Codes: 0 verglichen, 1 unlesbar oder keine Fassungen eines Passes, 2 Bedienfehler.</translation>
    </message>
    <message>
        <source>The earlier version, a .pkpass file.</source>
        <translation>Die frühere Fassung, eine .pkpass-Datei.</translation>
    </message>
    <message>
        <source>The later version, a .pkpass file.</source>
        <translation>Die spätere Fassung, eine .pkpass-Datei.</translation>
    </message>
    <message>
        <source>%1 and %2 are not versions of one pass (%3, %4)</source>
        <translation>%1 und %2 sind keine Fassungen eines Passes (%3, %4)</translation>
    </message>
</context>
<context>
    <name>image</name>
    <message>
        <source>Writes one image of a pass as PNG, as the pass serves it at a screen density.</source>
        <translation>Schreibt ein Bild eines Passes als PNG, so wie der Pass es für eine Bildschirmdichte liefert.</translation>
    </message>
    <message>
        <source>The screen density to ask for: 1, 2 or 3 (default 1).</source>
        <translation>Die gewünschte Bildschirmdichte: 1, 2 oder 3 (Vorgabe 1).</translation>
    </message>
    <message>
        <source>The PNG file to write.</source>
        <translation>Die zu schreibende PNG-Datei.</translation>
    </message>
    <message>
        <source>The .pkpass file to read.</source>
        <translation>Die zu lesende .pkpass-Datei.</translation>
    </message>
    <message>
        <source>The image: %1.</source>
        <translation>Das Bild: %1.</translation>
    </message>
    <message>
        <source>unknown image name &quot;%1&quot; (one of %2)</source>
        <translation>unbekannter Bildname „%1“ (einer von %2)</translation>
    </message>
    <message>
        <source>--scale takes a whole number from 1 to 10</source>
        <translation>--scale verlangt eine ganze Zahl von 1 bis 10</translation>
    </message>
    <message>
        <source>missing -o FILE (see ticova image --help)</source>
        <translation>-o FILE fehlt (siehe ticova image --help)</translation>
    </message>
    <message>
        <source>%1 has no %2 image</source>
        <translation>%1 hat kein Bild %2</translation>
    </message>
    <message>
        <source>the %1 image of %2 cannot be decoded</source>
        <translation>das Bild %1 von %2 ist nicht lesbar</translation>
    </message>
</context>
<context>
    <name>render</name>
    <message>
        <source>cannot load the card module org.lumbra.pkpass.ui: %1</source>
        <translation>das Kartenmodul org.lumbra.pkpass.ui lässt sich nicht laden: %1</translation>
    </message>
    <message>
        <source>cannot draw the card: %1</source>
        <translation>die Karte lässt sich nicht zeichnen: %1</translation>
    </message>
    <message>
        <source>view needs a display (DISPLAY or WAYLAND_DISPLAY); ticova render draws the card into a file</source>
        <translation>view braucht einen Bildschirm (DISPLAY oder WAYLAND_DISPLAY); ticova render zeichnet die Karte in eine Datei</translation>
    </message>
    <message>
        <source>cannot draw the card</source>
        <translation>die Karte lässt sich nicht zeichnen</translation>
    </message>
    <message>
        <source>Draws the front (or the back) of a pass as a wallet card into a PNG file, without a display.</source>
        <translation>Zeichnet die Vorderseite (oder die Rückseite) eines Passes als Wallet-Karte in eine PNG-Datei, ohne Bildschirm.</translation>
    </message>
    <message>
        <source>The pass package (.pkpass).</source>
        <translation>Das Passpaket (.pkpass).</translation>
    </message>
    <message>
        <source>Pixels per point, from 1 to 10 (default 1); the card is 320 by 420 points.</source>
        <translation>Pixel je Punkt, von 1 bis 10 (Vorgabe 1); die Karte misst 320 mal 420 Punkte.</translation>
    </message>
    <message>
        <source>The PNG file to write.</source>
        <translation>Die zu schreibende PNG-Datei.</translation>
    </message>
    <message>
        <source>Draw the back of the card instead of its front.</source>
        <translation>Die Rückseite der Karte statt ihrer Vorderseite zeichnen.</translation>
    </message>
    <message>
        <source>missing -o FILE (see ticova render --help)</source>
        <translation>-o FILE fehlt (siehe ticova render --help)</translation>
    </message>
    <message>
        <source>--scale takes a number from 1 to 10, not &quot;%1&quot;</source>
        <translation>--scale verlangt eine Zahl von 1 bis 10, nicht „%1“</translation>
    </message>
    <message>
        <source>Pass packages (.pkpass) or bundles (.pkpasses).</source>
        <translation>Passpakete (.pkpass) oder Bündel (.pkpasses).</translation>
    </message>
    <message>
        <source>Shows passes as wallet cards in a window, one after another: a click or the space bar turns a card over, the arrows beside it or the arrow keys move through the passes.

Without files it lists the passes of the wallet that ticova wallet keeps by default, to open one; when that wallet is empty or missing it asks for files to open.</source>
        <translation>Zeigt Pässe als Wallet-Karten in einem Fenster, einen nach dem anderen: ein Klick oder die Leertaste dreht eine Karte um, die Pfeile neben ihr oder die Pfeiltasten blättern durch die Pässe.

Ohne Dateien listet es die Pässe der Wallet auf, die ticova wallet vorgabemäßig führt, um einen davon zu öffnen; ist diese Wallet leer oder fehlt sie, fragt es nach zu öffnenden Dateien.</translation>
    </message>
</context>
<context>
    <name>semantics</name>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>(unreadable)</source>
        <translation>(unlesbar)</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>the pass&apos;s own</source>
        <translation>aus dem Pass</translation>
    </message>
    <message>
        <source>Event logo text</source>
        <translation>Logotext der Veranstaltung</translation>
    </message>
    <message>
        <source>Footer colour</source>
        <translation>Fußzeilenfarbe</translation>
    </message>
    <message>
        <source>NFC</source>
        <translation>NFC</translation>
    </message>
    <message>
        <source>App launch URL</source>
        <translation>App-Start-URL</translation>
    </message>
    <message>
        <source>Store apps</source>
        <translation>Store-Apps</translation>
    </message>
    <message>
        <source>More store apps</source>
        <translation>Weitere Store-Apps</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>prohibited</source>
        <translation>untersagt</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>abgeschaltet</translation>
    </message>
    <message>
        <source>Sharing URL</source>
        <translation>URL zum Teilen</translation>
    </message>
    <message>
        <source>Sharing text</source>
        <translation>Text zum Teilen</translation>
    </message>
    <message>
        <source>Strip colour</source>
        <translation>Streifenfarbe</translation>
    </message>
    <message>
        <source>Beacon</source>
        <translation>Beacon</translation>
    </message>
    <message>
        <source>Additional info fields</source>
        <translation>Weitere Infofelder</translation>
    </message>
    <message>
        <source>Semantics</source>
        <translation>Semantik</translation>
    </message>
    <message>
        <source>(the pass&apos;s time: %1)</source>
        <translation>(Zeit des Passes: %1)</translation>
    </message>
    <message>
        <source>Relevant</source>
        <translation>Relevant</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Weiteres</translation>
    </message>
</context>
<context>
    <name>show</name>
    <message>
        <source>Prints what a pass holds: its attributes, fields, barcodes, locations, seats and images.</source>
        <translation>Gibt aus, was ein Pass enthält: seine Angaben, Felder, Barcodes, Orte, Sitze und Bilder.</translation>
    </message>
    <message>
        <source>Print one JSON document instead of text.</source>
        <translation>Ein JSON-Dokument statt Text ausgeben.</translation>
    </message>
    <message>
        <source>The .pkpass file to read.</source>
        <translation>Die zu lesende .pkpass-Datei.</translation>
    </message>
</context>
<context>
    <name>thumbnail</name>
    <message>
        <source>Draws the card of a pass, or of a bundle&apos;s first pass, into a PNG file whose longer side is at most N pixels, for file managers&apos; previews.</source>
        <translation>Zeichnet die Karte eines Passes oder des ersten Passes eines Bündels in eine PNG-Datei, deren längere Seite höchstens N Pixel misst, für die Vorschau von Dateimanagern.</translation>
    </message>
    <message>
        <source>The pass package (.pkpass) or bundle (.pkpasses).</source>
        <translation>Das Passpaket (.pkpass) oder Bündel (.pkpasses).</translation>
    </message>
    <message>
        <source>The PNG file to write.</source>
        <translation>Die zu schreibende PNG-Datei.</translation>
    </message>
    <message>
        <source>The longest side in pixels, from 16 to 4096 (default 256).</source>
        <translation>Die längste Seite in Pixeln, von 16 bis 4096 (Vorgabe 256).</translation>
    </message>
    <message>
        <source>--size takes a whole number from 16 to 4096, not &quot;%1&quot;</source>
        <translation>--size verlangt eine ganze Zahl von 16 bis 4096, nicht „%1“</translation>
    </message>
</context>
<context>
    <name>ticova</name>
    <message>
        <source>Use the language and formatting of TAG (for example de or fr-CA) instead of the environment&apos;s.</source>
        <translation>Sprache und Formate von TAG (etwa de oder fr-CA) statt der der Umgebung verwenden.</translation>
    </message>
    <message>
        <source>%1 (see ticova %2 --help)</source>
        <translation>%1 (siehe ticova %2 --help)</translation>
    </message>
    <message>
        <source>Usage: ticova %1</source>
        <translation>Aufruf: ticova %1</translation>
    </message>
    <message>
        <source>unknown language &quot;%1&quot;</source>
        <translation>unbekannte Sprache „%1“</translation>
    </message>
    <message>
        <source>missing argument (see ticova %1 --help)</source>
        <translation>Argument fehlt (siehe ticova %1 --help)</translation>
    </message>
    <message>
        <source>too many arguments (see ticova %1 --help)</source>
        <translation>zu viele Argumente (siehe ticova %1 --help)</translation>
    </message>
    <message>
        <source>Also ask web services on plain HTTP (local servers and tests only).</source>
        <translation>Auch Webdienste über einfaches HTTP fragen (nur für lokale Server und Tests).</translation>
    </message>
    <message>
        <source>Also trust the TLS certificate authorities (PEM or DER) in FILE, such as a company&apos;s own; may be given several times.</source>
        <translation>Auch den TLS-Zertifizierungsstellen (PEM oder DER) in FILE vertrauen, etwa denen einer Firma; mehrfach möglich.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no certificate in PEM or DER</source>
        <translation>„%1“ enthält kein Zertifikat in PEM oder DER</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be unpacked</source>
        <translation>„%1“ lässt sich nicht entpacken</translation>
    </message>
    <message>
        <source>%1: skipping %2: %3</source>
        <translation>%1: %2 übersprungen: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable bundle: it holds no pass</source>
        <translation>„%1“ ist kein lesbares Bündel: es enthält keinen Pass</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>cannot encode the image for %1</source>
        <translation>das Bild für %1 lässt sich nicht kodieren</translation>
    </message>
    <message>
        <source>Wrote %1 (%2×%3 pixels)</source>
        <translation>%1 geschrieben (%2×%3 Pixel)</translation>
    </message>
    <message>
        <source>Print what a pass holds, as text or as JSON</source>
        <translation>Ausgeben, was ein Pass enthält, als Text oder JSON</translation>
    </message>
    <message>
        <source>List the passes of a .pkpasses bundle</source>
        <translation>Die Pässe eines .pkpasses-Bündels auflisten</translation>
    </message>
    <message>
        <source>Write one image of a pass as PNG</source>
        <translation>Ein Bild eines Passes als PNG schreiben</translation>
    </message>
    <message>
        <source>Draw a pass as a wallet card into a PNG</source>
        <translation>Einen Pass als Wallet-Karte in ein PNG zeichnen</translation>
    </message>
    <message>
        <source>Show passes and bundles as wallet cards in a window</source>
        <translation>Pässe und Bündel als Wallet-Karten in einem Fenster zeigen</translation>
    </message>
    <message>
        <source>Check that a pass is intact and signed</source>
        <translation>Prüfen, ob ein Pass unversehrt und signiert ist</translation>
    </message>
    <message>
        <source>Fetch the latest version of a pass from its issuer</source>
        <translation>Die neueste Fassung eines Passes beim Aussteller holen</translation>
    </message>
    <message>
        <source>Print what changed between two versions of a pass</source>
        <translation>Ausgeben, was sich zwischen zwei Fassungen eines Passes geändert hat</translation>
    </message>
    <message>
        <source>Draw a small card of a pass or bundle into a PNG</source>
        <translation>Eine kleine Karte eines Passes oder Bündels in ein PNG zeichnen</translation>
    </message>
    <message>
        <source>Keep passes in a wallet folder: list, add, remove, search, export</source>
        <translation>Pässe in einem Wallet-Ordner verwahren: auflisten, hinzufügen, entfernen, suchen, exportieren</translation>
    </message>
    <message>
        <source>Usage: ticova COMMAND [options] ARGUMENTS

Shows, exports and draws Wallet passes (.pkpass) and bundles (.pkpasses).

Commands:
</source>
        <translation>Aufruf: ticova BEFEHL [Optionen] ARGUMENTE

Zeigt, exportiert und zeichnet Wallet-Pässe (.pkpass) und -Bündel (.pkpasses).

Befehle:
</translation>
    </message>
    <message>
        <source>
Every command takes --help and --language TAG.

Exit codes:
  0  success
  1  the input is not a readable pass or bundle, or the output cannot be written
  2  usage error: unknown command, missing or bad argument, unknown image name
  3  the pass is readable but not verified
</source>
        <translation>
Jeder Befehl versteht --help und --language TAG.

Exit-Codes:
  0  Erfolg
  1  die Eingabe ist kein lesbarer Pass und kein lesbares Bündel, oder die Ausgabe lässt sich nicht schreiben
  2  Bedienfehler: unbekannter Befehl, fehlendes oder falsches Argument, unbekannter Bildname
  3  der Pass ist lesbar, aber nicht bestätigt
</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see ticova --help)</source>
        <translation>unbekannter Befehl „%1“ (siehe ticova --help)</translation>
    </message>
    <message>
        <source>cannot write to the standard output: %1</source>
        <translation>die Standardausgabe lässt sich nicht schreiben: %1</translation>
    </message>
    <message>
        <source>cannot write to the standard output</source>
        <translation>die Standardausgabe lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>update</name>
    <message>
        <source>Asks the issuer&apos;s web service of a pass for its latest version and writes it to FILE (which may be PASS itself), then prints one line per change and the new Last-Modified value.
Exit codes: 0 updated or not modified, 1 unreadable pass or failed update, 2 usage error.</source>
        <translation>Fragt den Webdienst des Ausstellers eines Passes nach dessen neuester Fassung und schreibt sie nach FILE (das PASS selbst sein darf), gibt dann eine Zeile je Änderung und den neuen Last-Modified-Wert aus.
Exit-Codes: 0 aktualisiert oder unverändert, 1 unlesbarer Pass oder gescheiterte Aktualisierung, 2 Bedienfehler.</translation>
    </message>
    <message>
        <source>Write the new version to FILE.</source>
        <translation>Die neue Fassung nach FILE schreiben.</translation>
    </message>
    <message>
        <source>Accept only a new version signed for the certificate (PEM or DER) in FILE; may be given several times.</source>
        <translation>Nur eine neue Fassung annehmen, die für das Zertifikat (PEM oder DER) in FILE signiert ist; mehrfach möglich.</translation>
    </message>
    <message>
        <source>Send VALUE, the Last-Modified of the previous update, to skip an unchanged pass.</source>
        <translation>VALUE, das Last-Modified der vorigen Aktualisierung, mitsenden, um einen unveränderten Pass zu überspringen.</translation>
    </message>
    <message>
        <source>The .pkpass file to update.</source>
        <translation>Die zu aktualisierende .pkpass-Datei.</translation>
    </message>
    <message>
        <source>missing -o FILE (see ticova update --help)</source>
        <translation>-o FILE fehlt (siehe ticova update --help)</translation>
    </message>
    <message>
        <source>Not modified</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Updated: wrote %1</source>
        <translation>Aktualisiert: %1 geschrieben</translation>
    </message>
    <message>
        <source>update failed: %1</source>
        <translation>Aktualisierung gescheitert: %1</translation>
    </message>
</context>
<context>
    <name>verify</name>
    <message>
        <source>verified</source>
        <translation>bestätigt</translation>
    </message>
    <message>
        <source>signed but not trusted</source>
        <translation>signiert, aber nicht vertrauenswürdig</translation>
    </message>
    <message>
        <source>unsigned</source>
        <translation>nicht signiert</translation>
    </message>
    <message>
        <source>altered</source>
        <translation>verändert</translation>
    </message>
    <message>
        <source>malformed</source>
        <translation>fehlerhaft</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>matches pass.json</source>
        <translation>passt zu pass.json</translation>
    </message>
    <message>
        <source>differs from pass.json</source>
        <translation>weicht von pass.json ab</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>Signer: %1</source>
        <translation>Unterzeichner: %1</translation>
    </message>
    <message>
        <source>Pass type: %1 (%2)</source>
        <translation>Passtyp: %1 (%2)</translation>
    </message>
    <message>
        <source>Team: %1 (%2)</source>
        <translation>Team: %1 (%2)</translation>
    </message>
    <message>
        <source>Organization: %1</source>
        <translation>Organisation: %1</translation>
    </message>
    <message>
        <source>Valid: %1 to %2</source>
        <translation>Gültig: %1 bis %2</translation>
    </message>
    <message>
        <source>Signed: %1</source>
        <translation>Signiert: %1</translation>
    </message>
    <message>
        <source>no signing time</source>
        <translation>ohne Signaturzeit</translation>
    </message>
    <message>
        <source>Findings:</source>
        <translation>Befunde:</translation>
    </message>
    <message>
        <source>%1, by team %2 (check the issuer with ticova verify --ca)</source>
        <translation>%1, von Team %2 (den Aussteller mit ticova verify --ca prüfen)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%2, and %n more)</source>
        <translation>
            <numerusform>%1 (%2 und %n weiterer)</numerusform>
            <numerusform>%1 (%2 und %n weitere)</numerusform>
        </translation>
    </message>
    <message>
        <source>Checks that a pass, or each pass of a bundle, is intact and signed by an issuer whose certificate chain reaches one of the --ca certificates.
Exit codes: 0 verified, 1 unreadable, 2 usage error, 3 not verified.</source>
        <translation>Prüft, ob ein Pass, oder jeder Pass eines Bündels, unversehrt ist und von einem Aussteller signiert, dessen Zertifikatskette eines der --ca-Zertifikate erreicht.
Exit-Codes: 0 bestätigt, 1 unlesbar, 2 Bedienfehler, 3 nicht bestätigt.</translation>
    </message>
    <message>
        <source>Trust the certificate (PEM or DER) in FILE; may be given several times.</source>
        <translation>Dem Zertifikat (PEM oder DER) in FILE vertrauen; mehrfach möglich.</translation>
    </message>
    <message>
        <source>Print the result as JSON.</source>
        <translation>Das Ergebnis als JSON ausgeben.</translation>
    </message>
    <message>
        <source>The .pkpass or .pkpasses file to verify.</source>
        <translation>Die zu prüfende .pkpass- oder .pkpasses-Datei.</translation>
    </message>
    <message>
        <source>%1: not a readable pass: %2</source>
        <translation>%1: kein lesbarer Pass: %2</translation>
    </message>
</context>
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
<context>
    <name>wallet</name>
    <message>
        <source>cannot read the wallet: %1</source>
        <translation>die Wallet lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a pass id: write PASSTYPEIDENTIFIER/SERIALNUMBER, as list shows</source>
        <translation>„%1“ ist keine Pass-ID: PASSTYPEIDENTIFIER/SERIALNUMBER schreiben, wie list sie zeigt</translation>
    </message>
    <message>
        <source>cannot change &quot;%1&quot;: %2</source>
        <translation>„%1“ lässt sich nicht ändern: %2</translation>
    </message>
    <message>
        <source>the wallet holds no pass &quot;%1&quot;</source>
        <translation>die Wallet enthält keinen Pass „%1“</translation>
    </message>
    <message>
        <source>left out &quot;%1&quot;: %2</source>
        <translation>„%1“ ausgelassen: %2</translation>
    </message>
    <message numerus="yes">
        <source>wrote %n passes to %1</source>
        <translation>
            <numerusform>%n Pass nach %1 geschrieben</numerusform>
            <numerusform>%n Pässe nach %1 geschrieben</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: updated</source>
        <translation>%1: aktualisiert</translation>
    </message>
    <message>
        <source>%1: not modified</source>
        <translation>%1: unverändert</translation>
    </message>
    <message>
        <source>The wallet folder (default: %1).</source>
        <translation>Der Wallet-Ordner (Vorgabe: %1).</translation>
    </message>
    <message>
        <source>The bundle that export writes.</source>
        <translation>Das Bündel, das export schreibt.</translation>
    </message>
    <message>
        <source>list and search: the moment to order for, in ISO 8601 (default: now).</source>
        <translation>list und search: der Zeitpunkt, für den geordnet wird, in ISO 8601 (Vorgabe: jetzt).</translation>
    </message>
    <message>
        <source>list and search: the position to order for, in degrees; a pass near one of its places is relevant there.</source>
        <translation>list und search: der Standort, für den geordnet wird, in Grad; ein Pass nahe einem seiner Orte ist dort relevant.</translation>
    </message>
    <message>
        <source>list, add, remove, pin, unpin, archive, unarchive, search, export or update.</source>
        <translation>list, add, remove, pin, unpin, archive, unarchive, search, export oder update.</translation>
    </message>
    <message>
        <source>no action given (see ticova wallet --help)</source>
        <translation>keine Aktion angegeben (siehe ticova wallet --help)</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot; (see ticova wallet --help)</source>
        <translation>unbekannte Aktion „%1“ (siehe ticova wallet --help)</translation>
    </message>
    <message>
        <source>wrong arguments for %1 (see ticova wallet --help)</source>
        <translation>falsche Argumente für %1 (siehe ticova wallet --help)</translation>
    </message>
    <message>
        <source>--dir needs a folder; leave the option out for the default wallet (see ticova wallet --help)</source>
        <translation>--dir braucht einen Ordner; für die Standard-Wallet die Option weglassen (siehe ticova wallet --help)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no ISO 8601 date and time</source>
        <translation>„%1“ ist kein Datum mit Uhrzeit nach ISO 8601</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no position: write LATITUDE,LONGITUDE in degrees</source>
        <translation>„%1“ ist kein Standort: LATITUDE,LONGITUDE in Grad schreiben</translation>
    </message>
    <message>
        <source>cannot open the wallet: %1</source>
        <translation>die Wallet lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>Keeps passes in a wallet folder.

Actions:
  list             one line per pass in the wallet&apos;s order: id, type, organisation,
                   description, next date (the issuer&apos;s own time in the pass&apos;s
                   coming window), state and flags (upcoming,pinned);
                   with --at and --near, as the wallet would be then and there
  add FILE...      add passes and bundles; says what became of each pass
  remove ID        remove the pass ID (PASSTYPEIDENTIFIER/SERIALNUMBER)
  pin ID, unpin ID          put the pass ID first in the list, or no longer
  archive ID, unarchive ID  put the pass ID away, or back
  search TEXT      list the passes whose texts hold every word of TEXT
  export -o FILE [ID...]  write the passes (all by default) to one .pkpasses bundle
  update           fetch the latest version of every pass that has a web service,
                   and print what changed</source>
        <translation>Verwahrt Pässe in einem Wallet-Ordner.

Aktionen:
  list             eine Zeile je Pass in der Reihenfolge der Wallet: ID, Typ, Organisation,
                   Beschreibung, nächster Termin (in der eigenen Zeit des Ausstellers im
                   kommenden Zeitfenster des Passes), Zustand und Markierungen (upcoming,pinned);
                   mit --at und --near so, wie die Wallet dann und dort wäre
  add FILE...      Pässe und Bündel hinzufügen; sagt, was aus jedem Pass wurde
  remove ID        den Pass ID (PASSTYPEIDENTIFIER/SERIALNUMBER) entfernen
  pin ID, unpin ID          den Pass ID an den Anfang der Liste stellen, oder nicht mehr
  archive ID, unarchive ID  den Pass ID weglegen, oder zurückholen
  search TEXT      die Pässe auflisten, deren Texte jedes Wort von TEXT enthalten
  export -o FILE [ID...]  die Pässe (vorgabemäßig alle) in ein .pkpasses-Bündel schreiben
  update           die neueste Fassung jedes Passes mit Webdienst holen
                   und ausgeben, was sich geändert hat</translation>
    </message>
</context>
</TS>
