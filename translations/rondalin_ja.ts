<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CheckWords</name>
    <message>
        <source>part of it was not read for certain (samples concealed or played as silence, or a drive whose reads slip)</source>
        <translation>一部を確実に読み取れませんでした（サンプルの補間や無音での再生、または読み取り位置がずれるドライブ）</translation>
    </message>
    <message>
        <source>a sector read twice gave different data</source>
        <translation>2回読んだセクターのデータが異なりました</translation>
    </message>
    <message>
        <source>the drive&apos;s read offset is not known</source>
        <translation>ドライブの読み取りオフセットが不明です</translation>
    </message>
    <message>
        <source>the databases could not be asked or did not answer with a record</source>
        <translation>データベースに問い合わせできないか、記録が返されませんでした</translation>
    </message>
    <message>
        <source>Checking %1 %</source>
        <translation>確認中 %1 %</translation>
    </message>
    <message>
        <source>%1 % of the disc heard; each track is held against other rips once all of it has been heard.</source>
        <translation>ディスクの %1 % を再生しました。各トラックは全体を再生した後で他のリッピングと照合されます。</translation>
    </message>
    <message>
        <source>Waiting for the databases&apos; answer.</source>
        <translation>データベースの応答を待っています。</translation>
    </message>
    <message>
        <source>Accurate</source>
        <translation>一致</translation>
    </message>
    <message>
        <source>Every track heard agrees with other rips in AccurateRip and the CUETools database.</source>
        <translation>再生した各トラックは AccurateRip と CUETools データベースの他のリッピングと一致します。</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>Some tracks differ from the pressings the databases know: another pressing, or a read that went wrong.</source>
        <translation>一部のトラックが既知のプレスと異なります。別のプレスか、読み取りの誤りです。</translation>
    </message>
    <message>
        <source>Not in the databases</source>
        <translation>データベースにありません</translation>
    </message>
    <message>
        <source>The databases know no rip of some tracks to compare with.</source>
        <translation>一部のトラックは比較できるリッピングがデータベースにありません。</translation>
    </message>
    <message>
        <source>Cannot verify</source>
        <translation>確認不可</translation>
    </message>
    <message>
        <source>Cannot verify: %1.</source>
        <translation>確認できません：%1。</translation>
    </message>
    <message>
        <source>Not heard</source>
        <translation>未再生</translation>
    </message>
    <message>
        <source>agrees with other rips</source>
        <translation>他のリッピングと一致</translation>
    </message>
    <message>
        <source>differs from the pressings known</source>
        <translation>既知のプレスと異なります</translation>
    </message>
    <message>
        <source>not in the databases</source>
        <translation>データベースにありません</translation>
    </message>
    <message>
        <source>cannot be verified: %1</source>
        <translation>確認できません：%1</translation>
    </message>
    <message>
        <source>Track %1 %2</source>
        <comment>a track&apos;s number, then what its check found</comment>
        <translation>トラック %1 %2</translation>
    </message>
</context>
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
        <source>Track %1, data track</source>
        <comment>read out: a data track&apos;s number</comment>
        <translation>トラック %1、データトラック</translation>
    </message>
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
        <source>Track %1, %2</source>
        <comment>read out: a track&apos;s number and length</comment>
        <translation>トラック %1、%2</translation>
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
    <message>
        <source>%1, %2</source>
        <comment>a track&apos;s description, then what its check found</comment>
        <translation>%1、%2</translation>
    </message>
</context>
<context>
    <name>TrackPresenter</name>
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
    <message>
        <source>Track %1, %2 of %3</source>
        <comment>the status line read out: the track heard, how far, its length</comment>
        <translation>トラック %1、%3中 %2</translation>
    </message>
</context>
<context>
    <name>rondalin::ChangeAnnouncer</name>
    <message>
        <source>Drive %1</source>
        <translation>ドライブ %1</translation>
    </message>
    <message>
        <source>Disc image %1</source>
        <translation>ディスクイメージ %1</translation>
    </message>
    <message>
        <source>Disc read again</source>
        <translation>ディスクを再読み込みしました</translation>
    </message>
    <message numerus="yes">
        <source>A disc is in: %n track(s)</source>
        <translation>
            <numerusform>ディスクが入りました: %n トラック</numerusform>
        </translation>
    </message>
    <message>
        <source>Tray closed</source>
        <translation>トレイを閉じました</translation>
    </message>
</context>
<context>
    <name>rondalin::DiscSaving</name>
    <message>
        <source>There is no folder %1: choose one that is there.</source>
        <translation>フォルダー %1 はありません。存在するフォルダーを選んでください。</translation>
    </message>
    <message>
        <source>There is no audio disc to save.</source>
        <translation>保存できるオーディオディスクがありません。</translation>
    </message>
</context>
<context>
    <name>rondalin::DriveSelector</name>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>No CD drive was found. To play a disc image, open its cue sheet or TOC file with Rondalin, or start it as: rondalin /path/to/disc.cue</source>
        <translation>CD ドライブが見つかりません。ディスクイメージを再生するには、その cue ファイルまたは TOC ファイルを Rondalin で開くか、次のように起動してください: rondalin /path/to/disc.cue</translation>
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
    <message>
        <source>A disc image has no tray</source>
        <translation>ディスクイメージにはトレイがありません</translation>
    </message>
</context>
<context>
    <name>rondalin::LookupStatus</name>
    <message>
        <source>this computer seems to be offline</source>
        <translation>このコンピューターはオフラインのようです</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>接続が拒否されました</translation>
    </message>
    <message>
        <source>it did not answer in time</source>
        <translation>時間内に応答がありませんでした</translation>
    </message>
    <message>
        <source>its certificate is not trusted here</source>
        <translation>証明書が信頼されていません</translation>
    </message>
    <message>
        <source>the connection broke</source>
        <translation>接続が切れました</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>オフライン</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>検索中</translation>
    </message>
    <message>
        <source>Looking up this disc&apos;s titles at MusicBrainz.</source>
        <translation>MusicBrainz でこのディスクの曲名を検索しています。</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>曲名</translation>
    </message>
    <message>
        <source>Titles found in the cache of earlier lookups.</source>
        <translation>以前の検索結果のキャッシュに曲名が見つかりました。</translation>
    </message>
    <message>
        <source>Titles found at MusicBrainz.</source>
        <translation>MusicBrainz で曲名が見つかりました。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未登録</translation>
    </message>
    <message>
        <source>MusicBrainz does not know this disc.</source>
        <translation>MusicBrainz にこのディスクの情報はありません。</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>混雑中</translation>
    </message>
    <message>
        <source>MusicBrainz is busy: no titles this time. Forget this disc&apos;s titles to ask again later.</source>
        <translation>MusicBrainz が混み合っているため、今回は曲名を取得できません。後でウィンドウメニューから再検索できます。</translation>
    </message>
    <message>
        <source>No titles</source>
        <translation>曲名なし</translation>
    </message>
    <message>
        <source>MusicBrainz&apos;s answer could not be taken: no titles this time.</source>
        <translation>MusicBrainz の応答を利用できないため、今回は曲名を取得できません。</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>Online lookups were turned on, but the choice could not be saved: they stay on until the player ends, and the next start has them off.</source>
        <translation>オンライン検索をオンにしましたが、設定を保存できませんでした。プレーヤーを終了するまではオンのままですが、次回の起動時にはオフになります。</translation>
    </message>
    <message>
        <source>Online lookups were turned off, but the choice could not be saved: they stay off until the player ends, but the next start turns them on again.</source>
        <translation>オンライン検索をオフにしましたが、設定を保存できませんでした。プレーヤーを終了するまではオフのままですが、次回の起動時には再びオンになります。</translation>
    </message>
    <message>
        <source>MusicBrainz could not be reached: %1. The titles are asked for again in two minutes, and whenever this disc is read.</source>
        <translation>MusicBrainz に接続できません (%1)。2 分後と、このディスクを読み込むたびに、曲名を再度問い合わせます。</translation>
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
    <name>rondalin::PlayAnnouncer</name>
    <message>
        <source>End of the disc</source>
        <translation>ディスクの終わり</translation>
    </message>
</context>
<context>
    <name>rondalin::PlayerReason</name>
    <message>
        <source>it is neither a CD drive nor a cue, bin or toc image</source>
        <translation>CD ドライブでも cue、bin、toc イメージでもありません</translation>
    </message>
    <message>
        <source>Nero images are not taken; convert it to cue/bin</source>
        <translation>Nero イメージには対応していません。cue/bin に変換してください</translation>
    </message>
    <message>
        <source>its sheet is missing, not a regular file, or larger than 256 KiB</source>
        <translation>cue/TOC ファイルが見つからないか、通常のファイルでないか、256 KiB を超えています</translation>
    </message>
    <message>
        <source>its sheet is not one the player takes (one FILE of 2352-byte sectors, tracks from 01 without a gap)</source>
        <translation>cue/TOC ファイルの形式に対応していません (2352 バイトのセクターからなる FILE が 1 つ、トラックは 01 から欠番なし)</translation>
    </message>
    <message>
        <source>its bin is missing, not a regular file, or larger than a disc</source>
        <translation>bin ファイルが見つからないか、通常のファイルでないか、ディスク 1 枚分より大きくなっています</translation>
    </message>
    <message>
        <source>its FILE line names another file than the bin beside it</source>
        <translation>FILE 行が隣の bin ファイルとは別のファイルを指しています</translation>
    </message>
    <message>
        <source>its bin ends before one of its tracks starts</source>
        <translation>bin ファイルがトラックの開始位置より前で終わっています</translation>
    </message>
    <message>
        <source>a WAVE file it names is not CD audio (16-bit, 44.1 kHz, stereo PCM)</source>
        <translation>指定された WAVE ファイルが CD オーディオ（16 ビット、44.1 kHz、ステレオ PCM）ではありません</translation>
    </message>
    <message>
        <source>no private folder could be made to read it from</source>
        <translation>読み込み用の専用フォルダーを作成できませんでした</translation>
    </message>
    <message>
        <source>libcdio read it otherwise than its sheet says</source>
        <translation>libcdio の読み取り結果が cue/TOC ファイルの内容と一致しません</translation>
    </message>
    <message>
        <source>it did not pass the player&apos;s checks</source>
        <translation>プレーヤーの検査に通りませんでした</translation>
    </message>
    <message>
        <source>the drive</source>
        <translation>このドライブ</translation>
    </message>
    <message>
        <source>No drive</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>There is no CD drive at %1.</source>
        <translation>%1 に CD ドライブがありません。</translation>
    </message>
    <message>
        <source>Denied</source>
        <translation>権限なし</translation>
    </message>
    <message>
        <source>You may not read %1: ask for read access to it.</source>
        <translation>%1 を読み取る権限がありません。管理者に読み取り権限を付与してもらってください。</translation>
    </message>
    <message>
        <source>You may not read %1: add yourself to the %2 group (sudo usermod -aG %2 $USER), then log out and in again.</source>
        <translation>%1 を読み取る権限がありません。%2 グループに自分を追加し (sudo usermod -aG %2 $USER)、いったんログアウトしてからログインし直してください。</translation>
    </message>
    <message>
        <source>Tray open</source>
        <translation>トレイ開</translation>
    </message>
    <message>
        <source>The tray of %1 is open: put a disc in and close it.</source>
        <translation>%1 のトレイが開いています。ディスクを入れてトレイを閉じてください。</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>未挿入</translation>
    </message>
    <message>
        <source>There is no disc in %1.</source>
        <translation>%1 にディスクが入っていません。</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>データ</translation>
    </message>
    <message>
        <source>The disc in %1 holds only data: there is no music on it to play.</source>
        <translation>%1 のディスクはデータ専用です。再生できる音楽がありません。</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>使用不可</translation>
    </message>
    <message>
        <source>The disc image %1 was not taken: %2.</source>
        <translation>ディスクイメージ %1 は使用できません (%2)。</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>準備中</translation>
    </message>
    <message>
        <source>%1 is not ready yet: its disc is spinning up.</source>
        <translation>%1 はまだ準備ができていません。ディスクの回転が上がるのを待っています。</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>読取エラー</translation>
    </message>
    <message>
        <source>The disc in %1 keeps failing to read: those parts play as silence. Clean the disc, or try another drive.</source>
        <translation>%1 のディスクで読み取りエラーが続いています。その部分は無音になります。ディスクを拭くか、別のドライブをお試しください。</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>無音</translation>
    </message>
    <message>
        <source>No sound server answers: playing silently until one does.</source>
        <translation>サウンドサーバーが応答しません。応答があるまで音を出さずに再生します。</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音あり</translation>
    </message>
    <message>
        <source>A sound server answers again: playing aloud.</source>
        <translation>サウンドサーバーが再び応答しました。音を出して再生します。</translation>
    </message>
    <message>
        <source>No CD drive was found: connect one, or open a disc image&apos;s cue sheet or TOC file with Rondalin (rondalin /path/to/disc.cue).</source>
        <translation>CD ドライブが見つかりません。ドライブを接続するか、ディスクイメージの cue ファイルまたは TOC ファイルを Rondalin で開いてください (rondalin /path/to/disc.cue)。</translation>
    </message>
</context>
<context>
    <name>rondalin::SaveDialog</name>
    <message>
        <source>Save the disc as FLAC files, one a track, with a cue sheet and a log, in a folder named after the album inside:</source>
        <translation>ディスクをトラックごとの FLAC ファイルとして、キューシートとログとともに、アルバム名のフォルダーに保存します。保存先:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>選択...</translation>
    </message>
    <message>
        <source>Also save a track that cannot be read exactly, marked &quot;not exact&quot;</source>
        <translation>正確に読み取れないトラックも「not exact」と印を付けて保存する</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Save as FLAC</source>
        <translation>FLAC として保存</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Saving the disc</source>
        <translation>ディスクを保存中</translation>
    </message>
    <message>
        <source>Save the disc in</source>
        <translation>ディスクの保存先</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>開始しています...</translation>
    </message>
    <message>
        <source>Track %1 of %2, %3 % of the disc</source>
        <translation>トラック %1/%2、ディスクの %3 %</translation>
    </message>
    <message>
        <source>%1x real time, %2:%3 left</source>
        <translation>実時間の %1 倍、残り %2:%3</translation>
    </message>
    <message>
        <source>Saving %1 %</source>
        <translation>保存中 %1 %</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC: track %1 of %2, %3 % of the disc.</source>
        <translation>ディスクを FLAC として保存中: トラック %1/%2、ディスクの %3 %。</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1; playing is paused until the save ends</source>
        <translation>ディスクを FLAC として %1 に保存中。保存が終わるまで再生は一時停止します</translation>
    </message>
    <message>
        <source>Saving the disc as FLAC in %1</source>
        <translation>ディスクを FLAC として %1 に保存中</translation>
    </message>
    <message>
        <source>Track %1 saved</source>
        <translation>トラック %1 を保存しました</translation>
    </message>
    <message>
        <source>Track %1 saved, marked not exact: it could not be read exactly</source>
        <translation>トラック %1 を保存しました。正確に読み取れなかったため「not exact」と印を付けました</translation>
    </message>
    <message>
        <source>Track %1 not saved: it could not be read exactly</source>
        <translation>トラック %1 は保存しませんでした。正確に読み取れませんでした</translation>
    </message>
    <message>
        <source>The disc is saved in %1.</source>
        <translation>ディスクを %1 に保存しました。</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>キャンセルしました。</translation>
    </message>
    <message>
        <source>Stopped: the disk is full.</source>
        <translation>停止しました: 保存先のディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written (%1).</source>
        <translation>停止しました: ファイルを書き込めませんでした (%1)。</translation>
    </message>
    <message>
        <source>Stopped: a file could not be written.</source>
        <translation>停止しました: ファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Stopped: the disc was taken out, or the drive stopped answering.</source>
        <translation>停止しました: ディスクが取り出されたか、ドライブが応答しなくなりました。</translation>
    </message>
    <message>
        <source>Not saved: the album&apos;s folder could not be made in %1, or it is not yours.</source>
        <translation>保存しませんでした: %1 にアルバムのフォルダーを作れないか、あなたのフォルダーではありません。</translation>
    </message>
    <message>
        <source>Stopped: the FLAC encoder failed, or its check of a file found a difference.</source>
        <translation>停止しました: FLAC エンコーダーが失敗したか、ファイルの検証で違いが見つかりました。</translation>
    </message>
    <message>
        <source>Tracks kept whole: %1.</source>
        <translation>完全に保存したトラック: %1。</translation>
    </message>
    <message>
        <source>Saved though not read exactly, marked &quot;not exact&quot;: %1.</source>
        <translation>正確に読み取れなかったが「not exact」と印を付けて保存: %1。</translation>
    </message>
    <message>
        <source>Not saved, since they could not be read exactly: %1.</source>
        <translation>正確に読み取れなかったため保存しなかったトラック: %1。</translation>
    </message>
    <message>
        <source>No track was saved.</source>
        <translation>保存したトラックはありません。</translation>
    </message>
    <message>
        <source>The save needs up to %1 MB free there.</source>
        <translation>保存には保存先に最大 %1 MB の空きが必要です。</translation>
    </message>
    <message>
        <source>The files already saved are whole; nothing half-written was left.</source>
        <translation>保存済みのファイルは完全です。書きかけのファイルは残っていません。</translation>
    </message>
    <message>
        <source>Playing pauses while the disc is saved and goes on when the save ends: one drive reading two places at once would seek back and forth and slow both.</source>
        <translation>ディスクの保存中は再生を一時停止し、保存が終わると再開します。1 台のドライブで 2 か所を同時に読むと行き来してどちらも遅くなるためです。</translation>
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
    <name>rondalin::VerificationDialog</name>
    <message>
        <source>Verification</source>
        <translation>照合</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>トラック</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>結果</translation>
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
        <translation>再生済み</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples</source>
        <translation>このドライブの読み取りオフセット（サンプル）</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Read offset of this drive, in samples:</source>
        <translation>このドライブの読み取りオフセット（サンプル）：</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>レポートをコピー</translation>
    </message>
    <message>
        <source>Each track is compared with other people&apos;s rips: agreement shows it was heard as they ripped it, not that either is perfect.</source>
        <translation>各トラックは他の人のリッピングと比較されます。一致は、その人たちがリッピングしたとおりに再生されたことを示すもので、どちらかが完璧であることを示すものではありません。</translation>
    </message>
    <message>
        <source>a disc image reads at 0</source>
        <translation>ディスクイメージは 0 で読み取ります</translation>
    </message>
    <message>
        <source>as kept for this drive</source>
        <translation>このドライブ用に保存された値</translation>
    </message>
    <message>
        <source>from AccurateRip&apos;s list of drives</source>
        <translation>AccurateRip のドライブ一覧から</translation>
    </message>
    <message>
        <source>found on this disc</source>
        <translation>このディスクで検出</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>不明</translation>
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
    <message>
        <source>Check tracks against other rips (AccurateRip, CTDB)</source>
        <translation>トラックを他のリッピングと照合 (AccurateRip、CTDB)</translation>
    </message>
    <message>
        <source>Sends the disc&apos;s ids, worked out from its table of contents, to accuraterip.com and db.cuetools.net, and keeps their answers on this computer; nothing heard is ever sent</source>
        <translation>目次から求めたディスクの ID を accuraterip.com と db.cuetools.net に送信し、その応答をこのコンピューターに保存します。再生した音声は一切送信しません</translation>
    </message>
    <message>
        <source>Verification...</source>
        <translation>照合...</translation>
    </message>
    <message>
        <source>About Rondalin</source>
        <translation>Rondalin について</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Rondalin %1
Plays the audio CD in the drive, or a disc image, round and round, in order or at random.

Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)
Home page: %2</source>
        <translation>Rondalin %1
ドライブの音楽 CD やディスクイメージを、順番どおりまたはランダムに繰り返し再生します。

ライセンス: GNU General Public License バージョン 3 以降 (GPL-3.0-or-later)
ホームページ: %2</translation>
    </message>
    <message>
        <source>Save as FLAC...</source>
        <translation>FLAC として保存...</translation>
    </message>
    <message>
        <source>Saves the disc&apos;s tracks as FLAC files, read as a play reads them and checked, with their titles, a cue sheet and a log</source>
        <translation>ディスクのトラックを再生と同じ読み取りで FLAC ファイルとして保存して検証し、曲名、キューシート、ログも付けます</translation>
    </message>
</context>
</TS>
