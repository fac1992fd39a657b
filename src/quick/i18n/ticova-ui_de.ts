<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CardStyle</name>
    <message>
        <source>%1, %2 to %3</source>
        <translation>%1, %2 nach %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 nach %2</translation>
    </message>
</context>
<context>
    <name>JourneyBody</name>
    <message>
        <source>Departs</source>
        <translation>Abflug</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Arrives</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>Flugsteig</translation>
    </message>
    <message>
        <source>Boarding</source>
        <translation>Einstieg</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Seat</source>
        <translation>Sitz</translation>
    </message>
    <message>
        <source>Passenger</source>
        <translation>Passagier</translation>
    </message>
    <message>
        <source>Flight</source>
        <translation>Flug</translation>
    </message>
</context>
<context>
    <name>PassBack</name>
    <message>
        <source>Back of the card</source>
        <translation>Rückseite der Karte</translation>
    </message>
</context>
<context>
    <name>PassCard</name>
    <message>
        <source>Press space to see the front</source>
        <translation>Leertaste zeigt die Vorderseite</translation>
    </message>
    <message>
        <source>Press space to see the back</source>
        <translation>Leertaste zeigt die Rückseite</translation>
    </message>
</context>
<context>
    <name>PassFront</name>
    <message>
        <source>Voided</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Barcode, %1</source>
        <translation>Strichcode, %1</translation>
    </message>
</context>
<context>
    <name>PosterBody</name>
    <message>
        <source>Section</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Seat</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Admission</source>
        <translation>Einlass</translation>
    </message>
</context>
<context>
    <name>TransitIcon</name>
    <message>
        <source>Plane</source>
        <translation>Flugzeug</translation>
    </message>
    <message>
        <source>Train</source>
        <translation>Zug</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Boat</source>
        <translation>Schiff</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Nach</translation>
    </message>
</context>
</TS>
