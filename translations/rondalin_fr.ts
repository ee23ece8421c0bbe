<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CheckWords</name>
    <message>
        <source>part of it was not read for certain (samples concealed or played as silence, or a drive whose reads slip)</source>
        <translation>une partie n’a pas été lue avec certitude (échantillons masqués ou remplacés par du silence, ou un lecteur dont les lectures glissent)</translation>
    </message>
    <message>
        <source>a sector read twice gave different data</source>
        <translation>un secteur lu deux fois a donné des données différentes</translation>
    </message>
    <message>
        <source>the drive&apos;s read offset is not known</source>
        <translation>le décalage de lecture du lecteur est inconnu</translation>
    </message>
    <message>
        <source>the databases could not be asked or did not answer with a record</source>
        <translation>les bases n&apos;ont pu être interrogées ou n&apos;ont pas répondu par une fiche</translation>
    </message>
    <message>
        <source>Checking %1 %</source>
        <translation>Vérification %1 %</translation>
    </message>
    <message>
        <source>%1 % of the disc heard; each track is held against other rips once all of it has been heard.</source>
        <translation>%1 % du disque écouté ; chaque piste est comparée aux autres extractions une fois écoutée en entier.</translation>
    </message>
    <message>
        <source>Waiting for the databases&apos; answer.</source>
        <translation>En attente de la réponse des bases.</translation>
    </message>
    <message>
        <source>Accurate</source>
        <translation>Exacte</translation>
    </message>
    <message>
        <source>Every track heard agrees with other rips in AccurateRip and the CUETools database.</source>
        <translation>Chaque piste écoutée concorde avec d&apos;autres extractions d&apos;AccurateRip et de la base CUETools.</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>Diffère</translation>
    </message>
    <message>
        <source>Some tracks differ from the pressings the databases know: another pressing, or a read that went wrong.</source>
        <translation>Des pistes diffèrent des pressages connus des bases : un autre pressage, ou une lecture ratée.</translation>
    </message>
    <message>
        <source>Not in the databases</source>
        <translation>Absent des bases</translation>
    </message>
    <message>
        <source>The databases know no rip of some tracks to compare with.</source>
        <translation>Les bases ne connaissent aucune extraction de certaines pistes à comparer.</translation>
    </message>
    <message>
        <source>Cannot verify</source>
        <translation>Invérifiable</translation>
    </message>
    <message>
        <source>Cannot verify: %1.</source>
        <translation>Vérification impossible : %1.</translation>
    </message>
    <message>
        <source>Not heard</source>
        <translation>Pas écoutée</translation>
    </message>
    <message>
        <source>agrees with other rips</source>
        <translation>concorde avec d&apos;autres extractions</translation>
    </message>
    <message>
        <source>differs from the pressings known</source>
        <translation>diffère des pressages connus</translation>
    </message>
    <message>
        <source>not in the databases</source>
        <translation>absente des bases</translation>
    </message>
    <message>
        <source>cannot be verified: %1</source>
        <translation>invérifiable : %1</translation>
    </message>
    <message>
        <source>Track %1 %2</source>
        <comment>a track&apos;s number, then what its check found</comment>
        <translation>Piste %1 %2</translation>
    </message>
</context>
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
        <source>Track %1, data track</source>
        <comment>read out: a data track&apos;s number</comment>
        <translation>Piste %1, piste de données</translation>
    </message>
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
        <source>Track %1, %2</source>
        <comment>read out: a track&apos;s number and length</comment>
        <translation>Piste %1, %2</translation>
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
        <translation>En pause&#xa0;: %1</translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation>Lecture&#xa0;: %1</translation>
    </message>
    <message>
        <source>Track %1, %2 of %3</source>
        <comment>the status line read out: the track heard, how far, its length</comment>
        <translation>Piste %1, %2 sur %3</translation>
    </message>
</context>
<context>
    <name>rondalin::ChangeAnnouncer</name>
    <message>
        <source>Drive %1</source>
        <translation>Lecteur %1</translation>
    </message>
    <message>
        <source>Disc image %1</source>
        <translation>Image de disque %1</translation>
    </message>
    <message>
        <source>Disc read again</source>
        <translation>Disque relu</translation>
    </message>
    <message numerus="yes">
        <source>A disc is in: %n track(s)</source>
        <translation>
            <numerusform>Un disque est inséré&#xa0;: %n piste</numerusform>
            <numerusform>Un disque est inséré&#xa0;: %n pistes</numerusform>
        </translation>
    </message>
    <message>
        <source>Tray closed</source>
        <translation>Tiroir fermé</translation>
    </message>
</context>
<context>
    <name>rondalin::DiscSaving</name>
    <message>
        <source>There is no folder %1: choose one that is there.</source>
        <translation>Le dossier %1 n’existe pas&#xa0;: choisissez-en un qui existe.</translation>
    </message>
    <message>
        <source>There is no audio disc to save.</source>
        <translation>Il n’y a pas de disque audio à enregistrer.</translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>No CD drive was found. To play a disc image, open its cue sheet or TOC file with Rondalin, or start it as: rondalin /path/to/disc.cue</source>
        <translation>Aucun lecteur de CD n’a été trouvé. Pour lire une image de disque, ouvrez son fichier cue ou TOC avec Rondalin, ou lancez&#xa0;: rondalin /chemin/vers/disque.cue</translation>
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
    <message>
        <source>A disc image has no tray</source>
        <translation>Une image de disque n’a pas de tiroir</translation>
    </message>
</context>
<context>
    <name>rondalin::LookupStatus</name>
    <message>
        <source>this computer seems to be offline</source>
        <translation>cet ordinateur semble hors ligne</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>la connexion a été refusée</translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation>il n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>its certificate is not trusted here</source>
        <translation>son certificat n’est pas reconnu comme fiable ici</translation>
    </message>
    <message>
        <source>the connection broke</source>
        <translation>la connexion a été interrompue</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Looking up this disc&apos;s titles at MusicBrainz.</source>
        <translation>Recherche des titres de ce disque sur MusicBrainz.</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>Titres</translation>
    </message>
    <message>
        <source>Titles found in the cache of earlier lookups.</source>
        <translation>Titres trouvés dans le cache des recherches précédentes.</translation>
    </message>
    <message>
        <source>Titles found at MusicBrainz.</source>
        <translation>Titres trouvés sur MusicBrainz.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Disque inconnu</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc.</source>
        <translation>MusicBrainz ne connaît pas ce disque.</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Surchargé</translation>
    </message>
    <message>
        <source>MusicBrainz is busy: no titles this time. Forget this disc&apos;s titles to ask again later.</source>
        <translation>MusicBrainz est surchargé&#xa0;: pas de titres cette fois. Vous pourrez les rechercher à nouveau plus tard depuis le menu de la fenêtre.</translation>
    </message>
    <message>
        <source>No titles</source>
        <translation>Aucun titre</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be taken: no titles this time.</source>
        <translation>La réponse de MusicBrainz est inutilisable&#xa0;: pas de titres cette fois.</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Non gardé</translation>
    </message>
    <message>
        <source>Online lookups were turned on, but the choice could not be saved: they stay on until the player ends, and the next start has them off.</source>
        <translation>La recherche en ligne a été activée, mais ce choix n’a pas pu être enregistré&#xa0;: elle reste active jusqu’à la fermeture de Rondalin, et le prochain démarrage la désactive.</translation>
    </message>
    <message>
        <source>Online lookups were turned off, but the choice could not be saved: they stay off until the player ends, but the next start turns them on again.</source>
        <translation>La recherche en ligne a été désactivée, mais ce choix n’a pas pu être enregistré&#xa0;: elle reste désactivée jusqu’à la fermeture de Rondalin, mais le prochain démarrage la réactive.</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached: %1. The titles are asked for again in two minutes, and whenever this disc is read.</source>
        <translation>MusicBrainz est injoignable&#xa0;: %1. Les titres seront redemandés dans deux minutes, puis à chaque lecture de ce disque.</translation>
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
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>Fin du disque</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayerReason</name>
    <message>
        <source>it is neither a CD drive nor a cue, bin or toc image</source>
        <translation>ce n’est ni un lecteur de CD ni une image cue, bin ou toc</translation>
    </message>
    <message>
        <source>Nero images are not taken; convert it to cue/bin</source>
        <translation>les images Nero ne sont pas acceptées&#xa0;; convertissez-la en cue/bin</translation>
    </message>
    <message>
        <source>its sheet is missing, not a regular file, or larger than 256 KiB</source>
        <translation>son fichier cue ou TOC est absent, n’est pas un fichier ordinaire ou dépasse 256&#xa0;Kio</translation>
    </message>
    <message>
        <source>its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)</source>
        <translation>son fichier cue ou TOC n’a pas une forme que Rondalin accepte (un seul FILE de secteurs de 2352&#xa0;octets, pistes à partir de 01 sans trou)</translation>
    </message>
    <message>
        <source>its bin is missing, not a regular file, or larger than a disc</source>
        <translation>son fichier bin est absent, n’est pas un fichier ordinaire ou dépasse la taille d’un disque</translation>
    </message>
    <message>
        <source>its FILE line names another file than the bin beside it</source>
        <translation>sa ligne FILE nomme un autre fichier que le bin placé à côté</translation>
    </message>
    <message>
        <source>its bin ends before one of its tracks starts</source>
        <translation>son fichier bin s’arrête avant le début d’une de ses pistes</translation>
    </message>
    <message>
        <source>a WAVE file it names is not CD audio (16-bit, 44.1 kHz, stereo PCM)</source>
        <translation>un de ses fichiers WAVE n’est pas de l’audio CD (16 bits, 44,1 kHz, PCM stéréo)</translation>
    </message>
    <message>
        <source>no private folder could be made to read it from</source>
        <translation>aucun dossier privé n’a pu être créé pour la lire</translation>
    </message>
    <message>
        <source>libcdio read it otherwise than its sheet says</source>
        <translation>libcdio l’a lue autrement que ne l’indique son fichier cue ou TOC</translation>
    </message>
    <message>
        <source>it did not pass the player&apos;s checks</source>
        <translation>elle n’a pas passé les vérifications de Rondalin</translation>
    </message>
    <message>
        <source>the drive</source>
        <translation>ce lecteur</translation>
    </message>
    <message>
        <source>No drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>There is no CD drive at %1.</source>
        <translation>Il n’y a pas de lecteur de CD à l’emplacement %1.</translation>
    </message>
    <message>
        <source>Denied</source>
        <translation>Interdit</translation>
    </message>
    <message>
        <source>You may not read %1: ask for read access to it.</source>
        <translation>Vous n’avez pas le droit de lire %1&#xa0;: demandez un accès en lecture à votre administrateur.</translation>
    </message>
    <message>
        <source>You may not read %1: add yourself to the %2 group (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>Vous n’avez pas le droit de lire %1&#xa0;: ajoutez-vous au groupe %2 (sudo usermod -aG %2 $USER), puis fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>Tray open</source>
        <translation>Tiroir</translation>
    </message>
    <message>
        <source>The tray of %1 is open: put a disc in and close it.</source>
        <translation>Le tiroir de %1 est ouvert&#xa0;: insérez un disque et refermez le tiroir.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Vide</translation>
    </message>
    <message>
        <source>There is no disc in %1.</source>
        <translation>Il n’y a pas de disque dans %1.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Données</translation>
    </message>
    <message>
        <source>The disc in %1 holds only data: there is no music on it to play.</source>
        <translation>Le disque dans %1 ne contient que des données&#xa0;: il n’y a pas de musique à lire.</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Refusée</translation>
    </message>
    <message>
        <source>The disc image %1 was not taken: %2.</source>
        <translation>L’image de disque %1 n’a pas été acceptée&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Pas prêt</translation>
    </message>
    <message>
        <source>%1 is not ready yet: its disc is spinning up.</source>
        <translation>%1 n’est pas encore prêt&#xa0;: le disque prend de la vitesse.</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erreurs</translation>
    </message>
    <message>
        <source>The disc in %1 keeps failing to read: those parts play as silence. Clean the disc, or try another drive.</source>
        <translation>La lecture du disque dans %1 échoue sans cesse&#xa0;: ces passages restent silencieux. Nettoyez le disque ou essayez un autre lecteur.</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>No sound server answers: playing silently until one does.</source>
        <translation>Aucun serveur de son ne répond&#xa0;: la lecture reste silencieuse jusqu’à ce qu’un serveur réponde.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Audible</translation>
    </message>
    <message>
        <source>A sound server answers again: playing aloud.</source>
        <translation>Un serveur de son répond de nouveau&#xa0;: la lecture est de nouveau audible.</translation>
    </message>
    <message>
        <source>No CD drive was found: connect one, or open a disc image&apos;s cue sheet or TOC file with Rondalin (rondalin /path/to/disc.cue).</source>
        <translation>Aucun lecteur de CD n’a été trouvé&#xa0;: branchez-en un, ou ouvrez avec Rondalin le fichier cue ou TOC d’une image de disque (rondalin /chemin/vers/disque.cue).</translation>
    </message>
</context>
<context>
    <name>rondalin::SaveDialog</name>
    <message>
        <source>Save the disc as FLAC files, one a track, with a cue sheet and a log, in a folder named after the album inside:</source>
        <translation>Enregistrer le disque en fichiers FLAC, un par piste, avec une feuille cue et un journal, dans un dossier au nom de l’album, à l’intérieur de&#xa0;:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Choisir...</translation>
    </message>
    <message>
        <source>Also save a track that cannot be read exactly, marked &quot;not exact&quot;</source>
        <translation>Enregistrer aussi une piste qui ne peut pas être lue exactement, marquée «&#xa0;not exact&#xa0;»</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Save as FLAC</source>
        <translation>Enregistrer en FLAC</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Saving the disc</source>
        <translation>Enregistrement du disque</translation>
    </message>
    <message>
        <source>Save the disc in</source>
        <translation>Enregistrer le disque dans</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Démarrage...</translation>
    </message>
    <message>
        <source>Track %1 of %2, %3 % of the disc</source>
        <translation>Piste %1 sur %2, %3 % du disque</translation>
    </message>
    <message>
        <source>%1x real time, %2:%3 left</source>
        <translation>%1x le temps réel, %2:%3 restantes</translation>
    </message>
    <message>
        <source>Saving %1 %</source>
        <translation>Enregistrement %1 %</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC: track %1 of %2, %3 % of the disc.</source>
        <translation>Enregistrement du disque en FLAC&#xa0;: piste %1 sur %2, %3 % du disque.</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1; playing is paused until the save ends</source>
        <translation>Enregistrement du disque en FLAC dans %1&#xa0;; la lecture est en pause jusqu’à la fin de l’enregistrement</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1</source>
        <translation>Enregistrement du disque en FLAC dans %1</translation>
    </message>
    <message>
        <source>Track %1 saved</source>
        <translation>Piste %1 enregistrée</translation>
    </message>
    <message>
        <source>Track %1 saved, marked not exact: it could not be read exactly</source>
        <translation>Piste %1 enregistrée, marquée non exacte&#xa0;: elle n’a pas pu être lue exactement</translation>
    </message>
    <message>
        <source>Track %1 not saved: it could not be read exactly</source>
        <translation>Piste %1 non enregistrée&#xa0;: elle n’a pas pu être lue exactement</translation>
    </message>
    <message>
        <source>The disc is saved in %1.</source>
        <translation>Le disque est enregistré dans %1.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>Stopped: the disk is full.</source>
        <translation>Arrêté&#xa0;: l’espace disque est plein.</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written (%1).</source>
        <translation>Arrêté&#xa0;: un fichier n’a pas pu être écrit (%1).</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written.</source>
        <translation>Arrêté&#xa0;: un fichier n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>Stopped: the disc was taken out, or the drive stopped answering.</source>
        <translation>Arrêté&#xa0;: le disque a été retiré, ou le lecteur ne répond plus.</translation>
    </message>
    <message>
        <source>Not saved: the album&apos;s folder could not be made in %1, or it is not yours.</source>
        <translation>Non enregistré&#xa0;: le dossier de l’album n’a pas pu être créé dans %1, ou il ne vous appartient pas.</translation>
    </message>
    <message>
        <source>Stopped: the FLAC encoder failed, or its check of a file found a difference.</source>
        <translation>Arrêté&#xa0;: l’encodeur FLAC a échoué, ou sa vérification d’un fichier a trouvé une différence.</translation>
    </message>
    <message>
        <source>Tracks kept whole: %1.</source>
        <translation>Pistes gardées entières&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Saved though not read exactly, marked &quot;not exact&quot;: %1.</source>
        <translation>Enregistrées sans avoir été lues exactement, marquées «&#xa0;not exact&#xa0;»&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Not saved, since they could not be read exactly: %1.</source>
        <translation>Non enregistrées, car elles n’ont pas pu être lues exactement&#xa0;: %1.</translation>
    </message>
    <message>
        <source>No track was saved.</source>
        <translation>Aucune piste n’a été enregistrée.</translation>
    </message>
    <message>
        <source>The save needs up to %1 MB free there.</source>
        <translation>L’enregistrement demande jusqu’à %1 Mo libres à cet endroit.</translation>
    </message>
    <message>
        <source>The files already saved are whole; nothing half-written was left.</source>
        <translation>Les fichiers déjà enregistrés sont entiers&#xa0;; rien d’écrit à moitié n’est resté.</translation>
    </message>
    <message>
        <source>Playing pauses while the disc is saved and goes on when the save ends: one drive reading two places at once would seek back and forth and slow both.</source>
        <translation>La lecture se met en pause pendant l’enregistrement du disque et reprend à la fin&#xa0;: un lecteur qui lirait à deux endroits à la fois ferait des allers-retours et ralentirait les deux.</translation>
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
    <name>rondalin::VerificationDialog</name>
    <message>
        <source>Verification</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Résultat</translation>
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
        <translation>Écouté</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples</source>
        <translation>Décalage de lecture de ce lecteur, en échantillons</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Définir</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples:</source>
        <translation>Décalage de lecture de ce lecteur, en échantillons :</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Copier le rapport</translation>
    </message>
    <message>
        <source>Each track is compared with other people&apos;s rips: agreement shows it was heard as they ripped it, not that either is perfect.</source>
        <translation>Chaque piste est comparée aux extractions d&apos;autres personnes : la concordance montre qu&apos;elle a été entendue comme ils l&apos;ont extraite, non que l&apos;une ou l&apos;autre soit parfaite.</translation>
    </message>
    <message>
        <source>a disc image reads at 0</source>
        <translation>une image de disque lit à 0</translation>
    </message>
    <message>
        <source>as kept for this drive</source>
        <translation>tel que gardé pour ce lecteur</translation>
    </message>
    <message>
        <source>from AccurateRip&apos;s list of drives</source>
        <translation>d&apos;après la liste de lecteurs d&apos;AccurateRip</translation>
    </message>
    <message>
        <source>found on this disc</source>
        <translation>trouvé sur ce disque</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>inconnu</translation>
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
    <message>
        <source>Check tracks against other rips (AccurateRip, CTDB)</source>
        <translation>Comparer les pistes à d&apos;autres extractions (AccurateRip, CTDB)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s ids, worked out from its table of contents, to accuraterip.com and db.cuetools.net, and keeps their answers on this computer; nothing heard is ever sent</source>
        <translation>Envoie les identifiants du disque, calculés à partir de sa table des matières, à accuraterip.com et db.cuetools.net, et garde leurs réponses sur cet ordinateur ; rien de ce qui est écouté n&apos;est jamais envoyé</translation>
    </message>
    <message>
        <source>Verification...</source>
        <translation>Vérification...</translation>
    </message>
    <message>
        <source>About Rondalin</source>
        <translation>À propos de Rondalin</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Rondalin %1
Plays the audio CD in the drive, or a disc image, round and round, in order or at random.

Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)
Home page: %2</source>
        <translation>Rondalin %1
Lit en boucle le CD audio du lecteur ou une image de disque, dans l’ordre ou au hasard.

Licence&#xa0;: GNU General Public License, version 3 ou ultérieure (GPL-3.0-or-later)
Site web&#xa0;: %2</translation>
    </message>
    <message>
        <source>Save as FLAC...</source>
        <translation>Enregistrer en FLAC...</translation>
    </message>
    <message>
        <source>Saves the disc&apos;s tracks as FLAC files, read as a play reads them and checked, with their titles, a cue sheet and a log</source>
        <translation>Enregistre les pistes du disque en fichiers FLAC, lues comme à l’écoute et vérifiées, avec leurs titres, une feuille cue et un journal</translation>
    </message>
</context>
</TS>
