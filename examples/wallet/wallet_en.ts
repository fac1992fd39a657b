<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Main</name>
    <message numerus="yes">
        <source>Wallet — %n pass(es)</source>
        <translation>
            <numerusform>Wallet — %n pass</numerusform>
            <numerusform>Wallet — %n passes</numerusform>
        </translation>
    </message>
</context>
</TS>
