<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DiscText</name>
    <message>
        <source>Track %1</source>
        <comment>the title of a track the disc names none for</comment>
        <translation>Piste %1</translation>
    </message>
</context>
<context>
    <name>TrackDescription</name>
    <message>
        <source>%1 %2</source>
        <comment>a length read out: the minutes, then the seconds</comment>
        <translation>%1 %2</translation>
    </message>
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
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Track %1, %2, %3</source>
        <comment>read out: a track&apos;s number, length, title</comment>
        <translation>Piste %1, %2, %3</translation>
    </message>
    <message>
        <source>%1, pre-emphasis</source>
        <translation>%1, avec préaccentuation</translation>
    </message>
    <message>
        <source>%1, playing</source>
        <translation>%1, en cours de lecture</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1, en pause</translation>
    </message>
    <message>
        <source>Pre-emphasis</source>
        <translation>Préaccentuation</translation>
    </message>
</context>
<context>
    <name>TrackPresenter</name>
    <message>
        <source>Titles: %1</source>
        <comment>where the titles came from</comment>
        <translation>Titres&#xa0;: %1</translation>
    </message>
    <message>
        <source>Paused, %1</source>
        <comment>told of the track heard</comment>
        <translation>En pause&#xa0;: %1</translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation>Lecture&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>rondalin</name>
    <message>
        <source>it is neither a CD drive nor a cue, bin or toc image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nero images are not taken; convert it to cue/bin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its sheet is missing, not a regular file, or larger than 256 KiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its bin is missing, not a regular file, or larger than a disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its FILE line names another file than the bin beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its bin ends before one of its tracks starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no private folder could be made to read it from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>libcdio read it otherwise than its sheet says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it did not pass the player&apos;s checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No CD drive was found: connect one, or name a disc image in RONDALIN_DRIVES.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no CD drive at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not read %1: ask for read access to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not read %1: add yourself to the %2 group (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tray of %1 is open: put a disc in and close it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no disc in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disc in %1 holds only data: there is no music on it to play.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disc image %1 was not taken: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not ready yet: its disc is spinning up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disc in %1 keeps failing to read: those parts play as silence. Clean the disc, or try another drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sound server answers: playing silently until one does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A sound server answers again: playing aloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached: %1. The titles are looked up again the next time this disc is read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking up this disc&apos;s titles at MusicBrainz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titles found in the cache of earlier lookups.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titles found at MusicBrainz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz is busy: no titles this time. Forget this disc&apos;s titles to ask again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be taken: no titles this time.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>No CD drive was found. To try the player without one, start it on a disc image: RONDALIN_DRIVES=/path/to/disc.cue rondalin</source>
        <translation>Aucun lecteur de CD n’a été trouvé. Pour essayer Rondalin sans lecteur, lancez-le sur une image de disque&#xa0;: RONDALIN_DRIVES=/chemin/vers/disque.cue rondalin</translation>
    </message>
</context>
<context>
    <name>rondalin::Form</name>
    <message>
        <source>Rondalin</source>
        <translation>Rondalin</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Media control</source>
        <translation>Commandes de lecture</translation>
    </message>
</context>
<context>
    <name>rondalin::LookupStatus</name>
    <message>
        <source>this computer seems to be offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its certificate is not trusted here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection broke</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rondalin::MediaButtons</name>
    <message>
        <source>Prev</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>Éjecter</translation>
    </message>
</context>
<context>
    <name>rondalin::MusicBrainzClient</name>
    <message>
        <source>MusicBrainz&apos;s answer was too large</source>
        <translation>La réponse de MusicBrainz était trop volumineuse</translation>
    </message>
    <message>
        <source>MusicBrainz did not answer in time</source>
        <translation>MusicBrainz n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>MusicBrainz is busy</source>
        <translation>MusicBrainz est surchargé</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc</source>
        <translation>MusicBrainz ne connaît pas ce disque</translation>
    </message>
    <message>
        <source>MusicBrainz answered %1</source>
        <comment>an HTTP status code</comment>
        <translation>MusicBrainz a répondu %1</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached</source>
        <translation>MusicBrainz est injoignable</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be read</source>
        <translation>La réponse de MusicBrainz est illisible</translation>
    </message>
</context>
<context>
    <name>rondalin::StatusBar</name>
    <message>
        <source>No disk</source>
        <translation>Aucun disque</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>rondalin::Toolbar</name>
    <message>
        <source>Reload</source>
        <translation>Relire le disque</translation>
    </message>
    <message>
        <source>TrackList</source>
        <translation>Liste des pistes</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Lecture aléatoire</translation>
    </message>
</context>
<context>
    <name>rondalin::WindowMenu</name>
    <message>
        <source>Window menu</source>
        <translation>Menu de la fenêtre</translation>
    </message>
    <message>
        <source>Look up track titles online (MusicBrainz)</source>
        <translation>Rechercher les titres des pistes en ligne (MusicBrainz)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s id, worked out from its table of contents, to musicbrainz.org for a disc without CD-TEXT, and keeps the titles it finds on this computer</source>
        <translation>Pour un disque sans CD-TEXT, envoie à musicbrainz.org l’identifiant du disque, calculé d’après sa table des matières, et conserve sur cet ordinateur les titres trouvés</translation>
    </message>
    <message>
        <source>Forget this disc&apos;s titles and look them up again</source>
        <translation>Oublier les titres de ce disque et les rechercher à nouveau</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>Fin du disque</translation>
    </message>
</context>
</TS>
