<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DiscText</name>
    <message>
        <source>Track %1</source>
        <comment>the title of a track the disc names none for</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrackDescription</name>
    <message>
        <source>%1 %2</source>
        <comment>a length read out: the minutes, then the seconds</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Track %1, %2, %3</source>
        <comment>read out: a track&apos;s number, length, title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, pre-emphasis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, playing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-emphasis</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrackPresenter</name>
    <message>
        <source>Titles: %1</source>
        <comment>where the titles came from</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused, %1</source>
        <comment>told of the track heard</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No CD drive was found. To try the player without one, start it on a disc image: RONDALIN_DRIVES=/path/to/disc.cue rondalin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::Form</name>
    <message>
        <source>Rondalin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media control</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::MediaButtons</name>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eject</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::MusicBrainzClient</name>
    <message>
        <source>MusicBrainz&apos;s answer was too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz answered %1</source>
        <comment>an HTTP status code</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::StatusBar</name>
    <message>
        <source>No disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::Toolbar</name>
    <message>
        <source>Reload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TrackList</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::WindowMenu</name>
    <message>
        <source>Window menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look up track titles online (MusicBrainz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sends the disc&apos;s id, worked out from its table of contents, to musicbrainz.org for a disc without CD-TEXT, and keeps the titles it finds on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget this disc&apos;s titles and look them up again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
