<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>DiscText</name>
    <message>
        <source>Track %1</source>
        <comment>the title of a track the disc names none for</comment>
        <translation>トラック %1</translation>
    </message>
</context>
<context>
    <name>TrackDescription</name>
    <message>
        <source>%1 %2</source>
        <comment>a length read out: the minutes, then the seconds</comment>
        <translation>%1%2</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n分</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n秒</numerusform>
        </translation>
    </message>
    <message>
        <source>Track %1, %2, %3</source>
        <comment>read out: a track&apos;s number, length, title</comment>
        <translation>トラック %1、%2、%3</translation>
    </message>
    <message>
        <source>%1, pre-emphasis</source>
        <translation>%1、プリエンファシスあり</translation>
    </message>
    <message>
        <source>%1, playing</source>
        <translation>%1、再生中</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1、一時停止中</translation>
    </message>
    <message>
        <source>Pre-emphasis</source>
        <translation>プリエンファシス</translation>
    </message>
</context>
<context>
    <name>TrackPresenter</name>
    <message>
        <source>Titles: %1</source>
        <comment>where the titles came from</comment>
        <translation>曲名：%1</translation>
    </message>
    <message>
        <source>Paused, %1</source>
        <comment>told of the track heard</comment>
        <translation>一時停止中：%1</translation>
    </message>
    <message>
        <source>Playing, %1</source>
        <comment>told of the track heard</comment>
        <translation>再生中：%1</translation>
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
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>No CD drive was found. To try the player without one, start it on a disc image: RONDALIN_DRIVES=/path/to/disc.cue rondalin</source>
        <translation>CD ドライブが見つかりません。ドライブなしで試すには、ディスクイメージを指定して起動してください: RONDALIN_DRIVES=/path/to/disc.cue rondalin</translation>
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
        <translation>トラック</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <source>Media control</source>
        <translation>再生コントロール</translation>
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
        <translation>前のトラック</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次のトラック</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>取り出し</translation>
    </message>
</context>
<context>
    <name>rondalin::MusicBrainzClient</name>
    <message>
        <source>MusicBrainz&apos;s answer was too large</source>
        <translation>MusicBrainz の応答が大きすぎます</translation>
    </message>
    <message>
        <source>MusicBrainz did not answer in time</source>
        <translation>MusicBrainz から時間内に応答がありませんでした</translation>
    </message>
    <message>
        <source>MusicBrainz is busy</source>
        <translation>MusicBrainz が混み合っています</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc</source>
        <translation>MusicBrainz にこのディスクの情報はありません</translation>
    </message>
    <message>
        <source>MusicBrainz answered %1</source>
        <comment>an HTTP status code</comment>
        <translation>MusicBrainz の応答: %1</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached</source>
        <translation>MusicBrainz に接続できません</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be read</source>
        <translation>MusicBrainz の応答を読み取れません</translation>
    </message>
</context>
<context>
    <name>rondalin::StatusBar</name>
    <message>
        <source>No disk</source>
        <translation>ディスクなし</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>ステータス</translation>
    </message>
</context>
<context>
    <name>rondalin::Toolbar</name>
    <message>
        <source>Reload</source>
        <translation>再読み込み</translation>
    </message>
    <message>
        <source>TrackList</source>
        <translation>トラック一覧</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>ランダム再生</translation>
    </message>
</context>
<context>
    <name>rondalin::WindowMenu</name>
    <message>
        <source>Window menu</source>
        <translation>ウィンドウメニュー</translation>
    </message>
    <message>
        <source>Look up track titles online (MusicBrainz)</source>
        <translation>曲名をオンラインで検索 (MusicBrainz)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s id, worked out from its table of contents, to musicbrainz.org for a disc without CD-TEXT, and keeps the titles it finds on this computer</source>
        <translation>CD-TEXT のないディスクについて、目次から求めたディスク ID を musicbrainz.org に送信し、見つかった曲名をこのコンピューターに保存します</translation>
    </message>
    <message>
        <source>Forget this disc&apos;s titles and look them up again</source>
        <translation>このディスクの曲名を破棄して再検索</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>ディスクの終わり</translation>
    </message>
</context>
</TS>
