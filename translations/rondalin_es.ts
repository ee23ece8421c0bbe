<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CheckWords</name>
    <message>
        <source>part of it was not read for certain (samples concealed or played as silence, or a drive whose reads slip)</source>
        <translation>una parte no se leyó con certeza (muestras ocultadas o sustituidas por silencio, o una unidad cuyas lecturas se desplazan)</translation>
    </message>
    <message>
        <source>a sector read twice gave different data</source>
        <translation>un sector leído dos veces dio datos distintos</translation>
    </message>
    <message>
        <source>the drive&apos;s read offset is not known</source>
        <translation>no se conoce el desplazamiento de lectura de la unidad</translation>
    </message>
    <message>
        <source>the databases could not be asked or did not answer with a record</source>
        <translation>no se pudo consultar las bases de datos o no respondieron con un registro</translation>
    </message>
    <message>
        <source>Checking %1 %</source>
        <translation>Comprobando %1 %</translation>
    </message>
    <message>
        <source>%1 % of the disc heard; each track is held against other rips once all of it has been heard.</source>
        <translation>%1 % del disco escuchado; cada pista se compara con otras extracciones cuando se ha escuchado entera.</translation>
    </message>
    <message>
        <source>Waiting for the databases&apos; answer.</source>
        <translation>Esperando la respuesta de las bases de datos.</translation>
    </message>
    <message>
        <source>Accurate</source>
        <translation>Exacta</translation>
    </message>
    <message>
        <source>Every track heard agrees with other rips in AccurateRip and the CUETools database.</source>
        <translation>Cada pista escuchada coincide con otras extracciones de AccurateRip y de la base de datos de CUETools.</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>Difiere</translation>
    </message>
    <message>
        <source>Some tracks differ from the pressings the databases know: another pressing, or a read that went wrong.</source>
        <translation>Algunas pistas difieren de las ediciones conocidas: otra edición o una lectura fallida.</translation>
    </message>
    <message>
        <source>Not in the databases</source>
        <translation>No está en las bases</translation>
    </message>
    <message>
        <source>The databases know no rip of some tracks to compare with.</source>
        <translation>Las bases de datos no conocen ninguna extracción de algunas pistas para comparar.</translation>
    </message>
    <message>
        <source>Cannot verify</source>
        <translation>No verificable</translation>
    </message>
    <message>
        <source>Cannot verify: %1.</source>
        <translation>No se puede verificar: %1.</translation>
    </message>
    <message>
        <source>Not heard</source>
        <translation>No escuchada</translation>
    </message>
    <message>
        <source>agrees with other rips</source>
        <translation>coincide con otras extracciones</translation>
    </message>
    <message>
        <source>differs from the pressings known</source>
        <translation>difiere de las ediciones conocidas</translation>
    </message>
    <message>
        <source>not in the databases</source>
        <translation>no está en las bases de datos</translation>
    </message>
    <message>
        <source>cannot be verified: %1</source>
        <translation>no se puede verificar: %1</translation>
    </message>
    <message>
        <source>Track %1 %2</source>
        <comment>a track&apos;s number, then what its check found</comment>
        <translation>Pista %1 %2</translation>
    </message>
</context>
<context>
    <name>DiscText</name>
    <message>
        <source>Track %1</source>
        <comment>the title of a track the disc names none for</comment>
        <translation>Pista %1</translation>
    </message>
</context>
<context>
    <name>TrackDescription</name>
    <message>
        <source>Track %1, data track</source>
        <comment>read out: a data track&apos;s number</comment>
        <translation>Pista %1, pista de datos</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a length read out: the minutes, then the seconds</comment>
        <translation>%1 %2</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n segundo</numerusform>
            <numerusform>%n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Track %1, %2, %3</source>
        <comment>read out: a track&apos;s number, length, title</comment>
        <translation>Pista %1, %2, %3</translation>
    </message>
    <message>
        <source>Track %1, %2</source>
        <comment>read out: a track&apos;s number and length</comment>
        <translation>Pista %1, %2</translation>
    </message>
    <message>
        <source>%1, pre-emphasis</source>
        <translation>%1, con preénfasis</translation>
    </message>
    <message>
        <source>%1, playing</source>
        <translation>%1, en reproducción</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1, en pausa</translation>
    </message>
    <message>
        <source>Pre-emphasis</source>
        <translation>Preénfasis</translation>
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
        <translation>En pausa: %1</translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation>Reproduciendo: %1</translation>
    </message>
    <message>
        <source>Track %1, %2 of %3</source>
        <comment>the status line read out: the track heard, how far, its length</comment>
        <translation>Pista %1, %2 de %3</translation>
    </message>
</context>
<context>
    <name>rondalin::ChangeAnnouncer</name>
    <message>
        <source>Drive %1</source>
        <translation>Unidad %1</translation>
    </message>
    <message>
        <source>Disc image %1</source>
        <translation>Imagen de disco %1</translation>
    </message>
    <message>
        <source>Disc read again</source>
        <translation>Disco leído de nuevo</translation>
    </message>
    <message numerus="yes">
        <source>A disc is in: %n track(s)</source>
        <translation>
            <numerusform>Hay un disco: %n pista</numerusform>
            <numerusform>Hay un disco: %n pistas</numerusform>
        </translation>
    </message>
    <message>
        <source>Tray closed</source>
        <translation>Bandeja cerrada</translation>
    </message>
</context>
<context>
    <name>rondalin::DiscSaving</name>
    <message>
        <source>There is no folder %1: choose one that is there.</source>
        <translation>No existe la carpeta %1: elija una que exista.</translation>
    </message>
    <message>
        <source>There is no audio disc to save.</source>
        <translation>No hay ningún disco de audio que guardar.</translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>No CD drive was found. To play a disc image, open its cue sheet or TOC file with Rondalin, or start it as: rondalin /path/to/disc.cue</source>
        <translation>No se encontró ninguna unidad de CD. Para reproducir una imagen de disco, abra su archivo cue o TOC con Rondalin, o inicie: rondalin /ruta/al/disco.cue</translation>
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
        <translation>Pistas</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Media control</source>
        <translation>Controles de reproducción</translation>
    </message>
    <message>
        <source>A disc image has no tray</source>
        <translation>Una imagen de disco no tiene bandeja</translation>
    </message>
</context>
<context>
    <name>rondalin::LookupStatus</name>
    <message>
        <source>this computer seems to be offline</source>
        <translation>este equipo parece no tener conexión</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>se rechazó la conexión</translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation>no respondió a tiempo</translation>
    </message>
    <message>
        <source>its certificate is not trusted here</source>
        <translation>su certificado no es de confianza en este equipo</translation>
    </message>
    <message>
        <source>the connection broke</source>
        <translation>se interrumpió la conexión</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Looking up this disc&apos;s titles at MusicBrainz.</source>
        <translation>Buscando los títulos de este disco en MusicBrainz.</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>Títulos</translation>
    </message>
    <message>
        <source>Titles found in the cache of earlier lookups.</source>
        <translation>Títulos encontrados en la caché de búsquedas anteriores.</translation>
    </message>
    <message>
        <source>Titles found at MusicBrainz.</source>
        <translation>Títulos encontrados en MusicBrainz.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc.</source>
        <translation>MusicBrainz no conoce este disco.</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Saturado</translation>
    </message>
    <message>
        <source>MusicBrainz is busy: no titles this time. Forget this disc&apos;s titles to ask again later.</source>
        <translation>MusicBrainz está saturado: esta vez no hay títulos. Más tarde puede volver a buscarlos desde el menú de la ventana.</translation>
    </message>
    <message>
        <source>No titles</source>
        <translation>Sin títulos</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be taken: no titles this time.</source>
        <translation>No se pudo usar la respuesta de MusicBrainz: esta vez no hay títulos.</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Sin guardar</translation>
    </message>
    <message>
        <source>Online lookups were turned on, but the choice could not be saved: they stay on until the player ends, and the next start has them off.</source>
        <translation>La búsqueda en línea se activó, pero la elección no se pudo guardar: sigue activada hasta que se cierre el reproductor, y el próximo inicio la desactiva.</translation>
    </message>
    <message>
        <source>Online lookups were turned off, but the choice could not be saved: they stay off until the player ends, but the next start turns them on again.</source>
        <translation>La búsqueda en línea se desactivó, pero la elección no se pudo guardar: sigue desactivada hasta que se cierre el reproductor, pero el próximo inicio la vuelve a activar.</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached: %1. The titles are asked for again in two minutes, and whenever this disc is read.</source>
        <translation>No se pudo contactar con MusicBrainz: %1. Los títulos se volverán a pedir dentro de dos minutos y cada vez que se lea este disco.</translation>
    </message>
</context>
<context>
    <name>rondalin::MediaButtons</name>
    <message>
        <source>Prev</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Pista siguiente</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>Expulsar</translation>
    </message>
</context>
<context>
    <name>rondalin::MusicBrainzClient</name>
    <message>
        <source>MusicBrainz&apos;s answer was too large</source>
        <translation>La respuesta de MusicBrainz era demasiado grande</translation>
    </message>
    <message>
        <source>MusicBrainz did not answer in time</source>
        <translation>MusicBrainz no respondió a tiempo</translation>
    </message>
    <message>
        <source>MusicBrainz is busy</source>
        <translation>MusicBrainz está saturado</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc</source>
        <translation>MusicBrainz no conoce este disco</translation>
    </message>
    <message>
        <source>MusicBrainz answered %1</source>
        <comment>an HTTP status code</comment>
        <translation>MusicBrainz respondió %1</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached</source>
        <translation>No se pudo contactar con MusicBrainz</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be read</source>
        <translation>No se pudo leer la respuesta de MusicBrainz</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>Fin del disco</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayerReason</name>
    <message>
        <source>it is neither a CD drive nor a cue, bin or toc image</source>
        <translation>no es una unidad de CD ni una imagen cue, bin o toc</translation>
    </message>
    <message>
        <source>Nero images are not taken; convert it to cue/bin</source>
        <translation>las imágenes de Nero no se admiten; conviértala a cue/bin</translation>
    </message>
    <message>
        <source>its sheet is missing, not a regular file, or larger than 256 KiB</source>
        <translation>su archivo cue o TOC falta, no es un archivo normal o supera los 256 KiB</translation>
    </message>
    <message>
        <source>its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)</source>
        <translation>su archivo cue o TOC no tiene una forma que el reproductor admita (un solo FILE de sectores de 2352 bytes, pistas desde la 01 sin huecos)</translation>
    </message>
    <message>
        <source>its bin is missing, not a regular file, or larger than a disc</source>
        <translation>su archivo bin falta, no es un archivo normal o es mayor que un disco</translation>
    </message>
    <message>
        <source>its FILE line names another file than the bin beside it</source>
        <translation>su línea FILE nombra un archivo distinto del bin que la acompaña</translation>
    </message>
    <message>
        <source>its bin ends before one of its tracks starts</source>
        <translation>su archivo bin termina antes de que empiece una de sus pistas</translation>
    </message>
    <message>
        <source>a WAVE file it names is not CD audio (16-bit, 44.1 kHz, stereo PCM)</source>
        <translation>uno de sus archivos WAVE no es audio de CD (16 bits, 44,1 kHz, PCM estéreo)</translation>
    </message>
    <message>
        <source>no private folder could be made to read it from</source>
        <translation>no se pudo crear una carpeta privada desde la que leerla</translation>
    </message>
    <message>
        <source>libcdio read it otherwise than its sheet says</source>
        <translation>libcdio la leyó de forma distinta a lo que indica su archivo cue o TOC</translation>
    </message>
    <message>
        <source>it did not pass the player&apos;s checks</source>
        <translation>no superó las comprobaciones del reproductor</translation>
    </message>
    <message>
        <source>the drive</source>
        <translation>esta unidad</translation>
    </message>
    <message>
        <source>No drive</source>
        <translation>Sin unidad</translation>
    </message>
    <message>
        <source>There is no CD drive at %1.</source>
        <translation>No hay ninguna unidad de CD en %1.</translation>
    </message>
    <message>
        <source>Denied</source>
        <translation>Denegado</translation>
    </message>
    <message>
        <source>You may not read %1: ask for read access to it.</source>
        <translation>No tiene permiso para leer %1: pida acceso de lectura al administrador.</translation>
    </message>
    <message>
        <source>You may not read %1: add yourself to the %2 group (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>No tiene permiso para leer %1: añádase al grupo %2 (sudo usermod -aG %2 $USER) y después cierre la sesión y vuelva a entrar.</translation>
    </message>
    <message>
        <source>Tray open</source>
        <translation>Bandeja</translation>
    </message>
    <message>
        <source>The tray of %1 is open: put a disc in and close it.</source>
        <translation>La bandeja de %1 está abierta: introduzca un disco y ciérrela.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Vacía</translation>
    </message>
    <message>
        <source>There is no disc in %1.</source>
        <translation>No hay ningún disco en %1.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>The disc in %1 holds only data: there is no music on it to play.</source>
        <translation>El disco de %1 solo contiene datos: no hay música que reproducir.</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Rechazada</translation>
    </message>
    <message>
        <source>The disc image %1 was not taken: %2.</source>
        <translation>No se aceptó la imagen de disco %1: %2.</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Preparando</translation>
    </message>
    <message>
        <source>%1 is not ready yet: its disc is spinning up.</source>
        <translation>%1 aún no está lista: el disco todavía está acelerando.</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>The disc in %1 keeps failing to read: those parts play as silence. Clean the disc, or try another drive.</source>
        <translation>El disco de %1 falla una y otra vez al leerse: esas partes quedan en silencio. Limpie el disco o pruebe otra unidad.</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>No sound server answers: playing silently until one does.</source>
        <translation>Ningún servidor de sonido responde: se reproduce sin sonido hasta que alguno responda.</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Con sonido</translation>
    </message>
    <message>
        <source>A sound server answers again: playing aloud.</source>
        <translation>Un servidor de sonido vuelve a responder: se reproduce con sonido.</translation>
    </message>
    <message>
        <source>No CD drive was found: connect one, or open a disc image&apos;s cue sheet or TOC file with Rondalin (rondalin /path/to/disc.cue).</source>
        <translation>No se encontró ninguna unidad de CD: conecte una, o abra con Rondalin el archivo cue o TOC de una imagen de disco (rondalin /ruta/al/disco.cue).</translation>
    </message>
</context>
<context>
    <name>rondalin::SaveDialog</name>
    <message>
        <source>Save the disc as FLAC files, one a track, with a cue sheet and a log, in a folder named after the album inside:</source>
        <translation>Guardar el disco como archivos FLAC, uno por pista, con una hoja cue y un registro, en una carpeta con el nombre del álbum dentro de:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Elegir...</translation>
    </message>
    <message>
        <source>Also save a track that cannot be read exactly, marked &quot;not exact&quot;</source>
        <translation>Guardar también una pista que no se puede leer con exactitud, marcada «not exact»</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Save as FLAC</source>
        <translation>Guardar como FLAC</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Saving the disc</source>
        <translation>Guardando el disco</translation>
    </message>
    <message>
        <source>Save the disc in</source>
        <translation>Guardar el disco en</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Empezando...</translation>
    </message>
    <message>
        <source>Track %1 of %2, %3 % of the disc</source>
        <translation>Pista %1 de %2, %3 % del disco</translation>
    </message>
    <message>
        <source>%1x real time, %2:%3 left</source>
        <translation>%1x tiempo real, quedan %2:%3</translation>
    </message>
    <message>
        <source>Saving %1 %</source>
        <translation>Guardando %1 %</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC: track %1 of %2, %3 % of the disc.</source>
        <translation>Guardando el disco como FLAC: pista %1 de %2, %3 % del disco.</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1; playing is paused until the save ends</source>
        <translation>Guardando el disco como FLAC en %1; la reproducción queda en pausa hasta que termine</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1</source>
        <translation>Guardando el disco como FLAC en %1</translation>
    </message>
    <message>
        <source>Track %1 saved</source>
        <translation>Pista %1 guardada</translation>
    </message>
    <message>
        <source>Track %1 saved, marked not exact: it could not be read exactly</source>
        <translation>Pista %1 guardada, marcada como no exacta: no se pudo leer con exactitud</translation>
    </message>
    <message>
        <source>Track %1 not saved: it could not be read exactly</source>
        <translation>Pista %1 no guardada: no se pudo leer con exactitud</translation>
    </message>
    <message>
        <source>The disc is saved in %1.</source>
        <translation>El disco está guardado en %1.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelado.</translation>
    </message>
    <message>
        <source>Stopped: the disk is full.</source>
        <translation>Detenido: el disco de almacenamiento está lleno.</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written (%1).</source>
        <translation>Detenido: no se pudo escribir un archivo (%1).</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written.</source>
        <translation>Detenido: no se pudo escribir un archivo.</translation>
    </message>
    <message>
        <source>Stopped: the disc was taken out, or the drive stopped answering.</source>
        <translation>Detenido: se sacó el disco o la unidad dejó de responder.</translation>
    </message>
    <message>
        <source>Not saved: the album&apos;s folder could not be made in %1, or it is not yours.</source>
        <translation>No guardado: no se pudo crear la carpeta del álbum en %1, o no es suya.</translation>
    </message>
    <message>
        <source>Stopped: the FLAC encoder failed, or its check of a file found a difference.</source>
        <translation>Detenido: el codificador FLAC falló, o su comprobación de un archivo encontró una diferencia.</translation>
    </message>
    <message>
        <source>Tracks kept whole: %1.</source>
        <translation>Pistas guardadas enteras: %1.</translation>
    </message>
    <message>
        <source>Saved though not read exactly, marked &quot;not exact&quot;: %1.</source>
        <translation>Guardadas aunque no se leyeron con exactitud, marcadas «not exact»: %1.</translation>
    </message>
    <message>
        <source>Not saved, since they could not be read exactly: %1.</source>
        <translation>No guardadas, porque no se pudieron leer con exactitud: %1.</translation>
    </message>
    <message>
        <source>No track was saved.</source>
        <translation>No se guardó ninguna pista.</translation>
    </message>
    <message>
        <source>The save needs up to %1 MB free there.</source>
        <translation>Guardar necesita hasta %1 MB libres allí.</translation>
    </message>
    <message>
        <source>The files already saved are whole; nothing half-written was left.</source>
        <translation>Los archivos ya guardados están enteros; no quedó nada a medio escribir.</translation>
    </message>
    <message>
        <source>Playing pauses while the disc is saved and goes on when the save ends: one drive reading two places at once would seek back and forth and slow both.</source>
        <translation>La reproducción se pausa mientras se guarda el disco y sigue cuando termina: una unidad que leyera en dos sitios a la vez saltaría de uno a otro y haría lentas ambas cosas.</translation>
    </message>
</context>
<context>
    <name>rondalin::StatusBar</name>
    <message>
        <source>No disk</source>
        <translation>Sin disco</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>rondalin::Toolbar</name>
    <message>
        <source>Reload</source>
        <translation>Volver a leer el disco</translation>
    </message>
    <message>
        <source>TrackList</source>
        <translation>Lista de pistas</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Reproducción aleatoria</translation>
    </message>
</context>
<context>
    <name>rondalin::VerificationDialog</name>
    <message>
        <source>Verification</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Pista</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Resultado</translation>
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
        <translation>Escuchado</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples</source>
        <translation>Desplazamiento de lectura de esta unidad, en muestras</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Establecer</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples:</source>
        <translation>Desplazamiento de lectura de esta unidad, en muestras:</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Copiar informe</translation>
    </message>
    <message>
        <source>Each track is compared with other people&apos;s rips: agreement shows it was heard as they ripped it, not that either is perfect.</source>
        <translation>Cada pista se compara con las extracciones de otras personas: la coincidencia muestra que se escuchó como la extrajeron, no que ninguna sea perfecta.</translation>
    </message>
    <message>
        <source>a disc image reads at 0</source>
        <translation>una imagen de disco lee en 0</translation>
    </message>
    <message>
        <source>as kept for this drive</source>
        <translation>como se guardó para esta unidad</translation>
    </message>
    <message>
        <source>from AccurateRip&apos;s list of drives</source>
        <translation>de la lista de unidades de AccurateRip</translation>
    </message>
    <message>
        <source>found on this disc</source>
        <translation>hallado en este disco</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>desconocido</translation>
    </message>
</context>
<context>
    <name>rondalin::WindowMenu</name>
    <message>
        <source>Window menu</source>
        <translation>Menú de la ventana</translation>
    </message>
    <message>
        <source>Look up track titles online (MusicBrainz)</source>
        <translation>Buscar los títulos de las pistas en línea (MusicBrainz)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s id, worked out from its table of contents, to musicbrainz.org for a disc without CD-TEXT, and keeps the titles it finds on this computer</source>
        <translation>Para un disco sin CD-TEXT, envía a musicbrainz.org el identificador del disco, calculado a partir de su tabla de contenidos, y guarda en este equipo los títulos encontrados</translation>
    </message>
    <message>
        <source>Forget this disc&apos;s titles and look them up again</source>
        <translation>Olvidar los títulos de este disco y volver a buscarlos</translation>
    </message>
    <message>
        <source>Check tracks against other rips (AccurateRip, CTDB)</source>
        <translation>Comparar las pistas con otras extracciones (AccurateRip, CTDB)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s ids, worked out from its table of contents, to accuraterip.com and db.cuetools.net, and keeps their answers on this computer; nothing heard is ever sent</source>
        <translation>Envía los identificadores del disco, calculados a partir de su tabla de contenidos, a accuraterip.com y db.cuetools.net, y guarda sus respuestas en este equipo; nunca se envía nada de lo escuchado</translation>
    </message>
    <message>
        <source>Verification...</source>
        <translation>Verificación...</translation>
    </message>
    <message>
        <source>About Rondalin</source>
        <translation>Acerca de Rondalin</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Rondalin %1
Plays the audio CD in the drive, or a disc image, round and round, in order or at random.

Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)
Home page: %2</source>
        <translation>Rondalin %1
Reproduce una y otra vez el CD de audio de la unidad o una imagen de disco, en orden o de forma aleatoria.

Licencia: GNU General Public License, versión 3 o posterior (GPL-3.0-or-later)
Página web: %2</translation>
    </message>
    <message>
        <source>Save as FLAC...</source>
        <translation>Guardar como FLAC...</translation>
    </message>
    <message>
        <source>Saves the disc&apos;s tracks as FLAC files, read as a play reads them and checked, with their titles, a cue sheet and a log</source>
        <translation>Guarda las pistas del disco como archivos FLAC, leídas como al reproducirlas y comprobadas, con sus títulos, una hoja cue y un registro</translation>
    </message>
</context>
</TS>
