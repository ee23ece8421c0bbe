// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc_image.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#include <sstream>
#include <utility>

#include "real_calls.h"

namespace fake_cdrom {

namespace {

constexpr std::size_t kMaxSheetBytes = 64 * 1024;
constexpr int kMaxTracks = 99;

std::optional<std::string> readSmallFile(const std::string &path)
{
    const int fd = real::open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = real::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
        // Checked after each chunk, so a huge file named by mistake costs at most one chunk beyond
        // the limit; exactly 64 KiB still passes.
        if (text.size() > kMaxSheetBytes) {
            real::close(fd);
            return std::nullopt;
        }
    }
    real::close(fd);
    return text;
}

std::string upper(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

// "mm:ss:ff" as a sector count; null when malformed.
std::optional<std::int32_t> parseMsf(const std::string &text)
{
    int minutes = 0, seconds = 0, frames = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream in(text);
    if (!(in >> minutes >> colon1 >> seconds >> colon2 >> frames) || colon1 != ':' || colon2 != ':'
        || minutes < 0 || minutes > 99 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74)
        return std::nullopt;
    // 75 frames make a second: "00:02:00" gives (0 * 60 + 2) * 75 + 0 = 150.
    return (minutes * 60 + seconds) * 75 + frames;
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    // A file in the root gives an empty folder, and the "/" that load() adds makes the path right
    // again.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

DiscImage::DiscImage(DiscImage &&other) noexcept
    : m_binFd(std::exchange(other.m_binFd, -1)),
      m_bigEndian(other.m_bigEndian),
      m_tracks(std::move(other.m_tracks)),
      m_leadOutLba(other.m_leadOutLba),
      m_sessions(std::move(other.m_sessions)),
      m_cdTextPacks(std::move(other.m_cdTextPacks)),
      m_title(std::move(other.m_title)),
      m_performer(std::move(other.m_performer))
{
}

DiscImage &DiscImage::operator=(DiscImage &&other) noexcept
{
    if (this != &other) {
        if (m_binFd >= 0)
            real::close(m_binFd);
        m_binFd = std::exchange(other.m_binFd, -1);
        m_bigEndian = other.m_bigEndian;
        m_tracks = std::move(other.m_tracks);
        m_leadOutLba = other.m_leadOutLba;
        m_sessions = std::move(other.m_sessions);
        m_cdTextPacks = std::move(other.m_cdTextPacks);
        m_title = std::move(other.m_title);
        m_performer = std::move(other.m_performer);
    }
    return *this;
}

DiscImage::~DiscImage()
{
    if (m_binFd >= 0)
        real::close(m_binFd);
}

std::optional<DiscImage> DiscImage::load(const std::string &cuePath)
{
    const auto text = readSmallFile(cuePath);
    if (!text)
        return std::nullopt;

    DiscImage disc;
    std::string binName;
    std::string cdTextName;
    int session = 1;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        keyword = upper(keyword);
        if (keyword == "REM") {
            std::string what;
            int number = 0;
            if (words >> what && upper(what) == "SESSION" && words >> number) {
                if (number != session && number != session + 1)
                    return std::nullopt;
                session = number;
            }
        } else if (keyword == "CDTEXTFILE") {
            const auto open = line.find('"');
            const auto close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos)
                return std::nullopt;
            cdTextName = line.substr(open + 1, close - open - 1);
        } else if (keyword == "FILE") {
            const auto open = line.find('"');
            const auto close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos || !binName.empty())
                return std::nullopt;  // one quoted bin only
            binName = line.substr(open + 1, close - open - 1);
            disc.m_bigEndian = upper(line.substr(close + 1)).find("MOTOROLA") != std::string::npos;
        } else if (keyword == "TRACK") {
            int number = 0;
            std::string mode;
            if (!(words >> number >> mode) || number < 1 || number > kMaxTracks || binName.empty())
                return std::nullopt;
            ImageTrack track;
            track.number = number;
            track.startLba = -1;
            track.data = upper(mode) != "AUDIO";
            track.session = session;
            disc.m_tracks.push_back(std::move(track));
        } else if (keyword == "INDEX") {
            int index = 0;
            std::string at;
            if (!(words >> index >> at) || disc.m_tracks.empty())
                return std::nullopt;
            const auto start = parseMsf(at);
            if (!start)
                return std::nullopt;
            if (index == 1)
                disc.m_tracks.back().startLba = *start;
        } else if (keyword == "FLAGS") {
            std::string flag;
            while (words >> flag) {
                if (upper(flag) == "PRE" && !disc.m_tracks.empty())
                    disc.m_tracks.back().preEmphasis = true;
            }
        } else if (keyword == "TITLE" || keyword == "PERFORMER") {
            const auto open = line.find('"');
            const auto close = open == std::string::npos ? open : line.find('"', open + 1);
            std::string value;
            if (close != std::string::npos)
                value = line.substr(open + 1, close - open - 1);
            else
                std::getline(words >> std::ws, value);
            std::string &field = disc.m_tracks.empty() ? (keyword == "TITLE" ? disc.m_title : disc.m_performer)
                                                       : (keyword == "TITLE" ? disc.m_tracks.back().title
                                                                             : disc.m_tracks.back().performer);
            field = value;
        }
    }
    if (disc.m_tracks.empty() || binName.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < disc.m_tracks.size(); ++i) {
        if (disc.m_tracks[i].startLba < 0 || (i > 0 && disc.m_tracks[i].startLba <= disc.m_tracks[i - 1].startLba))
            return std::nullopt;
    }

    const std::string binPath = binName.starts_with('/') ? binName : folderOf(cuePath) + "/" + binName;
    disc.m_binFd = real::open(binPath.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (disc.m_binFd < 0)
        return std::nullopt;
    const off_t size = real::lseek(disc.m_binFd, 0, SEEK_END);
    if (size <= 0)
        return std::nullopt;
    const auto binSectors = static_cast<std::int32_t>(size / kRawSectorBytes);
    if (binSectors <= disc.m_tracks.back().startLba)
        return std::nullopt;
    // Each later session moves on by the gap before it; each session ends where the next one's
    // first track lies in the bin.
    std::int32_t shift = 0;
    int previousSession = 0;
    for (ImageTrack &track : disc.m_tracks) {
        if (track.session != previousSession) {
            if (!disc.m_sessions.empty()) {
                disc.m_sessions.back().leadOutLba = track.startLba + shift;
                shift += kSessionGapSectors;
            }
            disc.m_sessions.push_back({track.number, track.number, 0});
            previousSession = track.session;
        }
        disc.m_sessions.back().lastTrack = track.number;
        track.binShift = shift;
        track.startLba += shift;
    }
    disc.m_sessions.back().leadOutLba = binSectors + shift;
    disc.m_leadOutLba = binSectors + shift;
    if (!cdTextName.empty()) {
        const auto packs = readSmallFile(cdTextName.starts_with('/') ? cdTextName : folderOf(cuePath) + "/" + cdTextName);
        if (!packs)
            return std::nullopt;
        disc.m_cdTextPacks.assign(packs->begin(), packs->end());
    }
    return disc;
}

bool DiscImage::hasDataTrack() const
{
    return std::any_of(m_tracks.begin(), m_tracks.end(), [](const ImageTrack &t) { return t.data; });
}

const ImageTrack *DiscImage::trackAt(std::int32_t lba) const
{
    if (lba < 0 || lba >= m_leadOutLba || m_tracks.empty() || lba < m_tracks.front().startLba)
        return nullptr;
    const auto after = std::upper_bound(m_tracks.begin(), m_tracks.end(), lba,
                                        [](std::int32_t value, const ImageTrack &t) { return value < t.startLba; });
    const ImageTrack &track = *(after - 1);
    // Between sessions: the lead-out and lead-in hold no track.
    for (const ImageSession &session : m_sessions) {
        if (track.number == session.lastTrack && lba >= session.leadOutLba)
            return nullptr;
    }
    return &track;
}

bool DiscImage::readRaw(std::int32_t lba, std::span<std::uint8_t, kRawSectorBytes> out) const
{
    const ImageTrack *track = trackAt(lba);
    if (!track || m_binFd < 0)
        return false;
    const off_t at = static_cast<off_t>(lba - track->binShift) * kRawSectorBytes;
    if (real::pread(m_binFd, out.data(), out.size(), at) != static_cast<ssize_t>(out.size()))
        return false;
    if (m_bigEndian && !track->data) {
        for (std::size_t i = 0; i + 1 < out.size(); i += 2)
            std::swap(out[i], out[i + 1]);
    }
    return true;
}

bool DiscImage::readBytes(std::int64_t firstByte, std::span<std::uint8_t> out) const
{
    return readBytes(firstByte, SectorSpread{out.data(), out.size(), kRawSectorBytes});
}

bool DiscImage::readBytes(std::int64_t firstByte, const SectorSpread &out) const
{
    const std::int64_t end = firstByte + static_cast<std::int64_t>(out.bytes);
    if (m_binFd < 0 || firstByte < 0 || firstByte % 2 != 0 || out.bytes % 2 != 0
        || end > std::int64_t{m_leadOutLba} * kRawSectorBytes)
        return false;
    std::vector<iovec> pieces;
    for (std::int64_t at = firstByte; at < end;) {
        const auto lba = static_cast<std::int32_t>(at / kRawSectorBytes);
        const ImageTrack *track = trackAt(lba);
        if (!track)
            return false;
        // The track goes on in the bin up to the next track, or its session's lead-out.
        const auto next = std::next(m_tracks.begin(), track - m_tracks.data() + 1);
        std::int32_t trackEnd = next == m_tracks.end() ? m_leadOutLba : next->startLba;
        for (const ImageSession &session : m_sessions) {
            if (track->number == session.lastTrack)
                trackEnd = std::min(trackEnd, session.leadOutLba);
        }
        const std::int64_t to = std::min(end, std::int64_t{trackEnd} * kRawSectorBytes);
        // The bytes of the track in this read, cut where the buffer's sectors are spread
        // apart (even lengths, as every cut is a whole number of samples in).
        pieces.clear();
        for (auto from = static_cast<std::size_t>(at - firstByte), last = static_cast<std::size_t>(to - firstByte); from < last;) {
            const std::size_t length = std::min(last - from, out.runFrom(from));
            if (out.stride == kRawSectorBytes && !pieces.empty())
                pieces.back().iov_len += length;
            else
                pieces.push_back({out.place(from), length});
            from += length;
        }
        auto inBin = static_cast<off_t>(at - std::int64_t{track->binShift} * kRawSectorBytes);
        for (std::size_t first = 0; first < pieces.size(); first += IOV_MAX) {
            const auto count = static_cast<int>(std::min<std::size_t>(IOV_MAX, pieces.size() - first));
            std::size_t wanted = 0;
            for (int i = 0; i < count; ++i)
                wanted += pieces[first + static_cast<std::size_t>(i)].iov_len;
            if (::preadv(m_binFd, pieces.data() + first, count, inBin) != static_cast<ssize_t>(wanted))
                return false;
            inBin += static_cast<off_t>(wanted);
        }
        if (m_bigEndian && !track->data) {
            for (const iovec &piece : pieces) {
                auto *bytes = static_cast<std::uint8_t *>(piece.iov_base);
                for (std::size_t i = 0; i + 1 < piece.iov_len; i += 2)
                    std::swap(bytes[i], bytes[i + 1]);
            }
        }
        at = to;
    }
    return true;
}

}  // namespace fake_cdrom
