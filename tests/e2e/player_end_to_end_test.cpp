#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/controls/layout.h"
#include "app/controls/twips.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"
#include "support/sound_server.h"

// The real program on a real X display and a real sound server, driven by pointer clicks and
// judged by what the sound server's null sink plays.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecorder;

constexpr int kTracks = 8;
constexpr int kTrackSeconds = 3;
constexpr int kDpi = 96;  // the test display's resolution

QString runTool(const QString &program, const QStringList &args, int timeoutMs = 15000)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QPoint centre(const TwipsRect &rect)
{
    return twipsToPixels(rect, kDpi, kDpi).center();
}

class Player {
public:
    ~Player()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QString &disc)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RONDALIN_DRIVES", disc);
        env.remove("QT_QPA_PLATFORM");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(RONDALIN_BINARY), {});
        if (!m_process.waitForStarted(5000))
            return false;
        const QStringList ids =
            runTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Rondalin$"}).split('\n');
        m_window = ids.value(ids.size() - 1);
        return !m_window.isEmpty();
    }

    // A left click at a point of the window's client area.
    void click(QPoint at)
    {
        runTool("xdotool", {"mousemove", "--window", m_window, QString::number(at.x()), QString::number(at.y()),
                            "click", "1"});
    }

    // The toolbar sits at the top left of the client area, so its buttons are placed there too.
    void clickToolbar(int position) { click(centre(toolbarButtonRect(position))); }
    void clickTrackButton(int index) { click(centre(trackButtonRect(index))); }

    // The media control's buttons share its width evenly: Prev, Next, Play, Pause, Stop, Eject.
    void clickTransport(int index)
    {
        const QRect control = twipsToPixels(kMediaControlRect, kDpi, kDpi);
        const int x = control.left() + (2 * index + 1) * control.width() / 12;
        click({x, control.center().y()});
    }

    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QString m_window;
};

struct PlayerEndToEnd : ::testing::Test {
    QTemporaryDir dir;
    MonitorRecorder recorder;
    Player player;
    std::vector<double> tones;

    void SetUp() override
    {
        if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a private sound server and an X display";
        for (int t = 1; t <= kTracks; ++t)
            tones.push_back(toneFrequency(t));
    }

    // The track whose tone the sink plays now, 0 for silence.
    int sounding()
    {
        const QByteArray pcm = recorder.tail(44100 * 4 / 5);  // the last 200 ms
        const auto mono = testing::monoFrames(std::as_bytes(std::span(pcm.constData(), static_cast<std::size_t>(pcm.size()))));
        int best = 0;
        double loudest = 0.05;
        for (int t = 1; t <= kTracks; ++t) {
            const double amplitude = testing::toneAmplitude(mono, toneFrequency(t));
            if (amplitude > loudest) {
                loudest = amplitude;
                best = t;
            }
        }
        return best;
    }

    bool waitForTrack(int track, std::chrono::milliseconds timeout)
    {
        return testing::spinUntil([&] { return sounding() == track; }, timeout, 50ms);
    }

    // True when nothing sounds at any look during `duration`.
    bool staysSilent(std::chrono::milliseconds duration)
    {
        return !testing::spinUntil([&] { return sounding() != 0; }, duration, 100ms);
    }

    // What sounds over `duration`, one entry a look, runs of the same track folded into one.
    std::vector<int> listen(std::chrono::milliseconds duration)
    {
        std::vector<int> heard;
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            const int t = sounding();
            if (t != 0 && (heard.empty() || heard.back() != t))
                heard.push_back(t);
            testing::spinFor(100ms);
        }
        return heard;
    }
};

TEST_F(PlayerEndToEnd, PlaysTheDiscAsTheUserAsks)
{
    const QString cue = dir.filePath("disc.cue");
    DiscImageSpec disc;
    disc.tracks.assign(kTracks, TrackSpec{kTrackSeconds * 75, false});
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();

    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.start(cue));
    ASSERT_TRUE(waitForTrack(1, 5s)) << "the disc did not start by itself";
    const auto startedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - launched);
    std::printf("first sound %lld ms after launch\n", static_cast<long long>(startedAfter.count()));

    player.clickToolbar(2);  // show the track list
    testing::spinFor(300ms);
    player.clickTrackButton(3);
    EXPECT_TRUE(waitForTrack(3, 2s)) << "a click on a track button";

    player.clickTrackButton(kTracks);
    ASSERT_TRUE(waitForTrack(kTracks, 2s));
    player.clickTransport(1);
    EXPECT_TRUE(waitForTrack(1, 2s)) << "Next on the last track";
    player.clickTransport(0);
    EXPECT_TRUE(waitForTrack(kTracks, 2s)) << "Prev on the first track";

    player.clickTransport(4);
    EXPECT_TRUE(waitForTrack(0, 2s)) << "Stop";
    EXPECT_TRUE(staysSilent(4s)) << "something restarted a stopped player";
    player.clickTransport(2);
    EXPECT_TRUE(waitForTrack(1, 2s)) << "Play after Stop";

    player.clickTrackButton(kTracks);
    ASSERT_TRUE(waitForTrack(kTracks, 2s));
    EXPECT_TRUE(waitForTrack(1, std::chrono::seconds(kTrackSeconds + 3))) << "the disc did not start again at its end";

    // Random play: when a track ends by itself the player jumps, so some track is followed by
    // one other than the next (a pick may happen to be the next one, so look at several).
    player.clickToolbar(3);
    player.clickTrackButton(2);
    ASSERT_TRUE(waitForTrack(2, 2s));
    const std::vector<int> heard = listen(std::chrono::seconds(6 * kTrackSeconds + 2));
    bool jumped = false;
    for (std::size_t i = 1; i < heard.size(); ++i)
        jumped = jumped || heard[i] != heard[i - 1] % kTracks + 1;
    std::string order;
    for (int t : heard)
        order += std::to_string(t) + " ";
    EXPECT_TRUE(jumped) << "heard in order: " << order;
    EXPECT_TRUE(player.running());
}

}  // namespace
}  // namespace rondalin
