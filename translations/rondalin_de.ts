<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CheckWords</name>
    <message>
        <source>part of it was not read for certain (samples concealed or played as silence, or a drive whose reads slip)</source>
        <translation>ein Teil davon wurde nicht sicher gelesen (Samples überdeckt oder als Stille wiedergegeben, oder ein Laufwerk, dessen Lesezugriffe verrutschen)</translation>
    </message>
    <message>
        <source>a sector read twice gave different data</source>
        <translation>ein zweimal gelesener Sektor ergab verschiedene Daten</translation>
    </message>
    <message>
        <source>the drive&apos;s read offset is not known</source>
        <translation>der Leseversatz des Laufwerks ist nicht bekannt</translation>
    </message>
    <message>
        <source>the databases could not be asked or did not answer with a record</source>
        <translation>die Datenbanken waren nicht erreichbar oder gaben keinen Eintrag zurück</translation>
    </message>
    <message>
        <source>Checking %1 %</source>
        <translation>Prüfe %1 %</translation>
    </message>
    <message>
        <source>%1 % of the disc heard; each track is held against other rips once all of it has been heard.</source>
        <translation>%1 % der CD gehört; jeder Titel wird mit anderen Rips verglichen, sobald er ganz gehört wurde.</translation>
    </message>
    <message>
        <source>Waiting for the databases&apos; answer.</source>
        <translation>Warte auf die Antwort der Datenbanken.</translation>
    </message>
    <message>
        <source>Accurate</source>
        <translation>Stimmt</translation>
    </message>
    <message>
        <source>Every track heard agrees with other rips in AccurateRip and the CUETools database.</source>
        <translation>Jeder gehörte Titel stimmt mit anderen Rips in AccurateRip und der CUETools-Datenbank überein.</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>Abweichend</translation>
    </message>
    <message>
        <source>Some tracks differ from the pressings the databases know: another pressing, or a read that went wrong.</source>
        <translation>Einige Titel weichen von den bekannten Pressungen ab: eine andere Pressung oder ein fehlerhaftes Lesen.</translation>
    </message>
    <message>
        <source>Not in the databases</source>
        <translation>Nicht in den Datenbanken</translation>
    </message>
    <message>
        <source>The databases know no rip of some tracks to compare with.</source>
        <translation>Für einige Titel kennen die Datenbanken keinen Rip zum Vergleich.</translation>
    </message>
    <message>
        <source>Cannot verify</source>
        <translation>Nicht prüfbar</translation>
    </message>
    <message>
        <source>Cannot verify: %1.</source>
        <translation>Nicht prüfbar: %1.</translation>
    </message>
    <message>
        <source>Not heard</source>
        <translation>Nicht gehört</translation>
    </message>
    <message>
        <source>agrees with other rips</source>
        <translation>stimmt mit anderen Rips überein</translation>
    </message>
    <message>
        <source>differs from the pressings known</source>
        <translation>weicht von den bekannten Pressungen ab</translation>
    </message>
    <message>
        <source>not in the databases</source>
        <translation>nicht in den Datenbanken</translation>
    </message>
    <message>
        <source>cannot be verified: %1</source>
        <translation>nicht prüfbar: %1</translation>
    </message>
    <message>
        <source>Track %1 %2</source>
        <comment>a track&apos;s number, then what its check found</comment>
        <translation>Titel %1 %2</translation>
    </message>
</context>
<context>
    <name>DiscText</name>
    <message>
        <source>Track %1</source>
        <comment>the title of a track the disc names none for</comment>
        <translation>Titel %1</translation>
    </message>
</context>
<context>
    <name>TrackDescription</name>
    <message>
        <source>Track %1, data track</source>
        <comment>read out: a data track&apos;s number</comment>
        <translation>Titel %1, Datentitel</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a length read out: the minutes, then the seconds</comment>
        <translation>%1 %2</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Track %1, %2, %3</source>
        <comment>read out: a track&apos;s number, length, title</comment>
        <translation>Titel %1, %2, %3</translation>
    </message>
    <message>
        <source>Track %1, %2</source>
        <comment>read out: a track&apos;s number and length</comment>
        <translation>Titel %1, %2</translation>
    </message>
    <message>
        <source>%1, pre-emphasis</source>
        <translation>%1, mit Pre-Emphasis</translation>
    </message>
    <message>
        <source>%1, playing</source>
        <translation>%1, wird wiedergegeben</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1, pausiert</translation>
    </message>
    <message>
        <source>Pre-emphasis</source>
        <translation>Pre-Emphasis</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a track&apos;s description, then what its check found</comment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TrackPresenter</name>
    <message>
        <source>Paused, %1</source>
        <comment>told of the track heard</comment>
        <translation>Pausiert: %1</translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation>Wiedergabe: %1</translation>
    </message>
    <message>
        <source>Track %1, %2 of %3</source>
        <comment>the status line read out: the track heard, how far, its length</comment>
        <translation>Titel %1, %2 von %3</translation>
    </message>
</context>
<context>
    <name>rondalin::ChangeAnnouncer</name>
    <message>
        <source>Drive %1</source>
        <translation>Laufwerk %1</translation>
    </message>
    <message>
        <source>Disc image %1</source>
        <translation>CD-Abbild %1</translation>
    </message>
    <message>
        <source>Disc read again</source>
        <translation>CD neu eingelesen</translation>
    </message>
    <message numerus="yes">
        <source>A disc is in: %n track(s)</source>
        <translation>
            <numerusform>Eine CD liegt ein: %n Titel</numerusform>
            <numerusform>Eine CD liegt ein: %n Titel</numerusform>
        </translation>
    </message>
    <message>
        <source>Tray closed</source>
        <translation>Lade geschlossen</translation>
    </message>
</context>
<context>
    <name>rondalin::DiscSaving</name>
    <message>
        <source>There is no folder %1: choose one that is there.</source>
        <translation>Den Ordner %1 gibt es nicht: Wählen Sie einen vorhandenen.</translation>
    </message>
    <message>
        <source>There is no audio disc to save.</source>
        <translation>Es ist keine Audio-CD zum Speichern da.</translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>No CD drive was found. To play a disc image, open its cue sheet or TOC file with Rondalin, or start it as: rondalin /path/to/disc.cue</source>
        <translation>Es wurde kein CD-Laufwerk gefunden. Um ein CD-Abbild abzuspielen, öffnen Sie seine Cue- oder TOC-Datei mit Rondalin oder starten Sie: rondalin /pfad/zum/abbild.cue</translation>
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
        <translation>Titel</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Media control</source>
        <translation>Wiedergabesteuerung</translation>
    </message>
    <message>
        <source>A disc image has no tray</source>
        <translation>Ein CD-Abbild hat keine Lade</translation>
    </message>
</context>
<context>
    <name>rondalin::LookupStatus</name>
    <message>
        <source>this computer seems to be offline</source>
        <translation>dieser Rechner scheint offline zu sein</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>die Verbindung wurde abgelehnt</translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation>es hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>its certificate is not trusted here</source>
        <translation>sein Zertifikat gilt hier nicht als vertrauenswürdig</translation>
    </message>
    <message>
        <source>the connection broke</source>
        <translation>die Verbindung ist abgebrochen</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Looking up this disc&apos;s titles at MusicBrainz.</source>
        <translation>Die Titelnamen dieser CD werden bei MusicBrainz nachgeschlagen.</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>Titelnamen</translation>
    </message>
    <message>
        <source>Titles found in the cache of earlier lookups.</source>
        <translation>Titelnamen im Zwischenspeicher früherer Suchen gefunden.</translation>
    </message>
    <message>
        <source>Titles found at MusicBrainz.</source>
        <translation>Titelnamen bei MusicBrainz gefunden.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>CD unbekannt</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc.</source>
        <translation>MusicBrainz kennt diese CD nicht.</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ausgelastet</translation>
    </message>
    <message>
        <source>MusicBrainz is busy: no titles this time. Forget this disc&apos;s titles to ask again later.</source>
        <translation>MusicBrainz ist ausgelastet: Diesmal gibt es keine Titelnamen. Später können Sie sie über das Fenstermenü erneut nachschlagen lassen.</translation>
    </message>
    <message>
        <source>No titles</source>
        <translation>Keine Namen</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be taken: no titles this time.</source>
        <translation>Die Antwort von MusicBrainz war unbrauchbar: Diesmal gibt es keine Titelnamen.</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached: %1. The titles are asked for again in two minutes, and whenever this disc is read.</source>
        <translation>MusicBrainz ist nicht erreichbar: %1. In zwei Minuten und bei jedem Einlesen dieser CD wird erneut nachgeschlagen.</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Ungesichert</translation>
    </message>
    <message>
        <source>Online lookups were turned on, but the choice could not be saved: they stay on until the player ends, and the next start has them off.</source>
        <translation>Die Online-Suche wurde eingeschaltet, aber die Wahl konnte nicht gespeichert werden: Sie bleibt an, bis Rondalin beendet wird, und beim nächsten Start ist sie aus.</translation>
    </message>
    <message>
        <source>Online lookups were turned off, but the choice could not be saved: they stay off until the player ends, but the next start turns them on again.</source>
        <translation>Die Online-Suche wurde ausgeschaltet, aber die Wahl konnte nicht gespeichert werden: Sie bleibt aus, bis Rondalin beendet wird, doch der nächste Start schaltet sie wieder ein.</translation>
    </message>
</context>
<context>
    <name>rondalin::MediaButtons</name>
    <message>
        <source>Prev</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>Auswerfen</translation>
    </message>
</context>
<context>
    <name>rondalin::MusicBrainzClient</name>
    <message>
        <source>MusicBrainz&apos;s answer was too large</source>
        <translation>Die Antwort von MusicBrainz war zu groß</translation>
    </message>
    <message>
        <source>MusicBrainz did not answer in time</source>
        <translation>MusicBrainz hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>MusicBrainz is busy</source>
        <translation>MusicBrainz ist ausgelastet</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc</source>
        <translation>MusicBrainz kennt diese CD nicht</translation>
    </message>
    <message>
        <source>MusicBrainz answered %1</source>
        <comment>an HTTP status code</comment>
        <translation>MusicBrainz antwortete mit %1</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached</source>
        <translation>MusicBrainz ist nicht erreichbar</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be read</source>
        <translation>Die Antwort von MusicBrainz ist nicht lesbar</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>Ende der CD</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayerReason</name>
    <message>
        <source>it is neither a CD drive nor a cue, bin or toc image</source>
        <translation>es ist weder ein CD-Laufwerk noch ein CD-Abbild (cue, bin oder toc)</translation>
    </message>
    <message>
        <source>Nero images are not taken; convert it to cue/bin</source>
        <translation>Nero-Abbilder werden nicht angenommen; wandeln Sie es in cue/bin um</translation>
    </message>
    <message>
        <source>its sheet is missing, not a regular file, or larger than 256 KiB</source>
        <translation>seine Cue- bzw. TOC-Datei fehlt, ist keine reguläre Datei oder ist größer als 256 KiB</translation>
    </message>
    <message>
        <source>its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)</source>
        <translation>seine Cue- bzw. TOC-Datei hat keine Form, die Rondalin annimmt (eine FILE-Zeile mit Sektoren zu 2352 Byte, Titel ab 01 ohne Lücke)</translation>
    </message>
    <message>
        <source>its bin is missing, not a regular file, or larger than a disc</source>
        <translation>seine Bin-Datei fehlt, ist keine reguläre Datei oder ist größer als eine CD</translation>
    </message>
    <message>
        <source>its FILE line names another file than the bin beside it</source>
        <translation>seine FILE-Zeile nennt eine andere Datei als die Bin-Datei daneben</translation>
    </message>
    <message>
        <source>its bin ends before one of its tracks starts</source>
        <translation>seine Bin-Datei endet, bevor einer seiner Titel beginnt</translation>
    </message>
    <message>
        <source>a WAVE file it names is not CD audio (16-bit, 44.1 kHz, stereo PCM)</source>
        <translation>eine WAVE-Datei darin ist kein CD-Audio (16 Bit, 44,1 kHz, Stereo-PCM)</translation>
    </message>
    <message>
        <source>no private folder could be made to read it from</source>
        <translation>es ließ sich kein eigener Ordner anlegen, aus dem es gelesen werden kann</translation>
    </message>
    <message>
        <source>libcdio read it otherwise than its sheet says</source>
        <translation>libcdio hat es anders gelesen, als seine Cue- bzw. TOC-Datei angibt</translation>
    </message>
    <message>
        <source>it did not pass the player&apos;s checks</source>
        <translation>es hat die Prüfungen von Rondalin nicht bestanden</translation>
    </message>
    <message>
        <source>the drive</source>
        <translation>das Laufwerk</translation>
    </message>
    <message>
        <source>No drive</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>There is no CD drive at %1.</source>
        <translation>Unter %1 gibt es kein CD-Laufwerk.</translation>
    </message>
    <message>
        <source>Denied</source>
        <translation>Kein Zugriff</translation>
    </message>
    <message>
        <source>You may not read %1: ask for read access to it.</source>
        <translation>Sie haben keinen Lesezugriff auf %1: Bitten Sie Ihren Administrator darum.</translation>
    </message>
    <message>
        <source>You may not read %1: add yourself to the %2 group (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>Sie haben keinen Lesezugriff auf %1: Treten Sie der Gruppe %2 bei (sudo usermod -aG %2 $USER) und melden Sie sich danach ab und wieder an.</translation>
    </message>
    <message>
        <source>Tray open</source>
        <translation>Lade offen</translation>
    </message>
    <message>
        <source>The tray of %1 is open: put a disc in and close it.</source>
        <translation>Die Lade ist offen: Legen Sie eine CD in %1 ein und schließen Sie die Lade.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>There is no disc in %1.</source>
        <translation>%1 enthält keine CD.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten-CD</translation>
    </message>
    <message>
        <source>The disc in %1 holds only data: there is no music on it to play.</source>
        <translation>%1 enthält eine reine Daten-CD: Darauf ist keine Musik zum Abspielen.</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>The disc image %1 was not taken: %2.</source>
        <translation>Das CD-Abbild %1 wurde nicht angenommen: %2.</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Nicht bereit</translation>
    </message>
    <message>
        <source>%1 is not ready yet: its disc is spinning up.</source>
        <translation>%1 ist noch nicht bereit: Die CD läuft gerade an.</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>The disc in %1 keeps failing to read: those parts play as silence. Clean the disc, or try another drive.</source>
        <translation>%1 kann Teile der CD immer wieder nicht lesen: Diese Stellen bleiben stumm. Reinigen Sie die CD oder versuchen Sie ein anderes Laufwerk.</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>No sound server answers: playing silently until one does.</source>
        <translation>Kein Soundserver antwortet: Die Wiedergabe bleibt stumm, bis einer antwortet.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>A sound server answers again: playing aloud.</source>
        <translation>Ein Soundserver antwortet wieder: Die Wiedergabe ist wieder zu hören.</translation>
    </message>
    <message>
        <source>No CD drive was found: connect one, or open a disc image&apos;s cue sheet or TOC file with Rondalin (rondalin /path/to/disc.cue).</source>
        <translation>Es wurde kein CD-Laufwerk gefunden: Schließen Sie eines an oder öffnen Sie die Cue- oder TOC-Datei eines CD-Abbilds mit Rondalin (rondalin /pfad/zum/abbild.cue).</translation>
    </message>
</context>
<context>
    <name>rondalin::SaveDialog</name>
    <message>
        <source>Save the disc as FLAC files, one a track, with a cue sheet and a log, in a folder named after the album inside:</source>
        <translation>Die CD als FLAC-Dateien speichern, eine je Titel, mit einem Cue-Sheet und einem Protokoll, in einem nach dem Album benannten Ordner in:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>Also save a track that cannot be read exactly, marked &quot;not exact&quot;</source>
        <translation>Auch einen Titel speichern, der nicht exakt gelesen werden kann, gekennzeichnet mit „not exact“</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Save as FLAC</source>
        <translation>Als FLAC speichern</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Saving the disc</source>
        <translation>Die CD wird gespeichert</translation>
    </message>
    <message>
        <source>Save the disc in</source>
        <translation>CD speichern in</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Beginnt...</translation>
    </message>
    <message>
        <source>Track %1 of %2, %3 % of the disc</source>
        <translation>Titel %1 von %2, %3 % der CD</translation>
    </message>
    <message>
        <source>%1x real time, %2:%3 left</source>
        <translation>%1-fache Echtzeit, noch %2:%3</translation>
    </message>
    <message>
        <source>Saving %1 %</source>
        <translation>Speichern %1 %</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC: track %1 of %2, %3 % of the disc.</source>
        <translation>Die CD wird als FLAC gespeichert: Titel %1 von %2, %3 % der CD.</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1; playing is paused until the save ends</source>
        <translation>Die CD wird als FLAC in %1 gespeichert; die Wiedergabe pausiert, bis das Speichern endet</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1</source>
        <translation>Die CD wird als FLAC in %1 gespeichert</translation>
    </message>
    <message>
        <source>Track %1 saved</source>
        <translation>Titel %1 gespeichert</translation>
    </message>
    <message>
        <source>Track %1 saved, marked not exact: it could not be read exactly</source>
        <translation>Titel %1 gespeichert, als nicht exakt gekennzeichnet: Er konnte nicht exakt gelesen werden</translation>
    </message>
    <message>
        <source>Track %1 not saved: it could not be read exactly</source>
        <translation>Titel %1 nicht gespeichert: Er konnte nicht exakt gelesen werden</translation>
    </message>
    <message>
        <source>The disc is saved in %1.</source>
        <translation>Die CD ist in %1 gespeichert.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Stopped: the disk is full.</source>
        <translation>Angehalten: Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written (%1).</source>
        <translation>Angehalten: Eine Datei konnte nicht geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written.</source>
        <translation>Angehalten: Eine Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Stopped: the disc was taken out, or the drive stopped answering.</source>
        <translation>Angehalten: Die CD wurde herausgenommen, oder das Laufwerk antwortet nicht mehr.</translation>
    </message>
    <message>
        <source>Not saved: the album&apos;s folder could not be made in %1, or it is not yours.</source>
        <translation>Nicht gespeichert: Der Ordner des Albums konnte in %1 nicht angelegt werden, oder er gehört Ihnen nicht.</translation>
    </message>
    <message>
        <source>Stopped: the FLAC encoder failed, or its check of a file found a difference.</source>
        <translation>Angehalten: Der FLAC-Encoder ist gescheitert, oder seine Prüfung einer Datei fand einen Unterschied.</translation>
    </message>
    <message>
        <source>Tracks kept whole: %1.</source>
        <translation>Vollständig gespeicherte Titel: %1.</translation>
    </message>
    <message>
        <source>Saved though not read exactly, marked &quot;not exact&quot;: %1.</source>
        <translation>Gespeichert, obwohl nicht exakt gelesen, gekennzeichnet mit „not exact“: %1.</translation>
    </message>
    <message>
        <source>Not saved, since they could not be read exactly: %1.</source>
        <translation>Nicht gespeichert, da nicht exakt lesbar: %1.</translation>
    </message>
    <message>
        <source>No track was saved.</source>
        <translation>Kein Titel wurde gespeichert.</translation>
    </message>
    <message>
        <source>The save needs up to %1 MB free there.</source>
        <translation>Das Speichern braucht dort bis zu %1 MB freien Platz.</translation>
    </message>
    <message>
        <source>The files already saved are whole; nothing half-written was left.</source>
        <translation>Die bereits gespeicherten Dateien sind vollständig; nichts halb Geschriebenes blieb zurück.</translation>
    </message>
    <message>
        <source>Playing pauses while the disc is saved and goes on when the save ends: one drive reading two places at once would seek back and forth and slow both.</source>
        <translation>Die Wiedergabe pausiert, während die CD gespeichert wird, und geht weiter, wenn das Speichern endet: Ein Laufwerk, das an zwei Stellen zugleich liest, spränge hin und her und bremste beides.</translation>
    </message>
</context>
<context>
    <name>rondalin::StatusBar</name>
    <message>
        <source>No disk</source>
        <translation>Keine CD</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>rondalin::Toolbar</name>
    <message>
        <source>Reload</source>
        <translation>Neu einlesen</translation>
    </message>
    <message>
        <source>TrackList</source>
        <translation>Titelliste</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufallswiedergabe</translation>
    </message>
</context>
<context>
    <name>rondalin::VerificationDialog</name>
    <message>
        <source>Verification</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>AccurateRip</source>
        <translation>AccurateRip</translation>
    </message>
    <message>
        <source>CTDB</source>
        <translation>CTDB</translation>
    </message>
    <message>
        <source>Heard</source>
        <translation>Gehört</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples</source>
        <translation>Leseversatz dieses Laufwerks in Samples</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples:</source>
        <translation>Leseversatz dieses Laufwerks in Samples:</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>Each track is compared with other people&apos;s rips: agreement shows it was heard as they ripped it, not that either is perfect.</source>
        <translation>Jeder Titel wird mit den Rips anderer verglichen: Übereinstimmung zeigt, dass er so gehört wurde, wie sie ihn gerippt haben, nicht dass einer davon fehlerlos ist.</translation>
    </message>
    <message>
        <source>a disc image reads at 0</source>
        <translation>ein CD-Abbild liest bei 0</translation>
    </message>
    <message>
        <source>as kept for this drive</source>
        <translation>wie für dieses Laufwerk gespeichert</translation>
    </message>
    <message>
        <source>from AccurateRip&apos;s list of drives</source>
        <translation>aus der Laufwerksliste von AccurateRip</translation>
    </message>
    <message>
        <source>found on this disc</source>
        <translation>auf dieser CD ermittelt</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>nicht bekannt</translation>
    </message>
</context>
<context>
    <name>rondalin::WindowMenu</name>
    <message>
        <source>Window menu</source>
        <translation>Fenstermenü</translation>
    </message>
    <message>
        <source>Look up track titles online (MusicBrainz)</source>
        <translation>Titelnamen online nachschlagen (MusicBrainz)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s id, worked out from its table of contents, to musicbrainz.org for a disc without CD-TEXT, and keeps the titles it finds on this computer</source>
        <translation>Sendet für eine CD ohne CD-TEXT ihre Kennung, berechnet aus ihrem Inhaltsverzeichnis, an musicbrainz.org und speichert die gefundenen Titelnamen auf diesem Rechner</translation>
    </message>
    <message>
        <source>Forget this disc&apos;s titles and look them up again</source>
        <translation>Titelnamen dieser CD vergessen und neu nachschlagen</translation>
    </message>
    <message>
        <source>Check tracks against other rips (AccurateRip, CTDB)</source>
        <translation>Titel mit anderen Rips vergleichen (AccurateRip, CTDB)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s ids, worked out from its table of contents, to accuraterip.com and db.cuetools.net, and keeps their answers on this computer; nothing heard is ever sent</source>
        <translation>Sendet die aus dem Inhaltsverzeichnis berechneten Kennungen der CD an accuraterip.com und db.cuetools.net und speichert deren Antworten auf diesem Rechner; nichts Gehörtes wird je gesendet</translation>
    </message>
    <message>
        <source>Verification...</source>
        <translation>Prüfung...</translation>
    </message>
    <message>
        <source>About Rondalin</source>
        <translation>Über Rondalin</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Rondalin %1
Plays the audio CD in the drive, or a disc image, round and round, in order or at random.

Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)
Home page: %2</source>
        <translation>Rondalin %1
Spielt die Audio-CD im Laufwerk oder ein CD-Abbild immer wieder ab, der Reihe nach oder in zufälliger Reihenfolge.

Lizenz: GNU General Public License, Version 3 oder später (GPL-3.0-or-later)
Webseite: %2</translation>
    </message>
    <message>
        <source>Save as FLAC...</source>
        <translation>Als FLAC speichern...</translation>
    </message>
    <message>
        <source>Saves the disc&apos;s tracks as FLAC files, read as a play reads them and checked, with their titles, a cue sheet and a log</source>
        <translation>Speichert die Titel der CD als FLAC-Dateien, gelesen wie beim Abspielen und geprüft, mit ihren Namen, einem Cue-Sheet und einem Protokoll</translation>
    </message>
</context>
</TS>
