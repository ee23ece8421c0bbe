<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TrackDescription</name>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>rondalin::ChangeAnnouncer</name>
    <message numerus="yes">
        <source>A disc is in: %n track(s)</source>
        <translation>
            <numerusform>A disc is in: %n track</numerusform>
            <numerusform>A disc is in: %n tracks</numerusform>
        </translation>
    </message>
</context>
</TS>
