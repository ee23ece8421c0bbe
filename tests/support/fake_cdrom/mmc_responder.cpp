// SPDX-License-Identifier: GPL-3.0-or-later
#include "mmc_responder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace fake_cdrom {

namespace {

// Operation codes this drive knows.
enum Opcode : std::uint8_t {
    kTestUnitReady = 0x00,
    kRequestSense = 0x03,
    kInquiry = 0x12,
    kModeSelect6 = 0x15,
    kModeSense6 = 0x1A,
    kStartStopUnit = 0x1B,
    kPreventAllow = 0x1E,
    kReadCapacity = 0x25,
    kRead10 = 0x28,
    kReadSubChannel = 0x42,
    kReadToc = 0x43,
    kGetConfiguration = 0x46,
    kGetEventStatus = 0x4A,
    kReadDiscInformation = 0x51,
    kModeSelect10 = 0x55,
    kModeSense10 = 0x5A,
    kSetCdSpeed = 0xBB,
    kReadCd = 0xBE,
    kReadCdMsf = 0xB9,
};

// Control bits of a track as the Q sub-channel has them; readToc joins them with 0x10, the ADR
// value 1 in the upper half of the same byte.
constexpr std::uint8_t kControlAudio = 0x00;
constexpr std::uint8_t kControlData = 0x04;
constexpr std::uint8_t kControlPreEmphasis = 0x01;
constexpr int kKilobytesPerSecondAt1x = 176;  // 75 sectors of 2352 bytes
constexpr int kMaxSpeed = 48;
// One bit for each of the 2352 bytes of a raw sector: 2352 / 8 = 294.
constexpr std::size_t kC2Bytes = 294;

using Bytes = std::vector<std::uint8_t>;

// High byte first, as SCSI fields are; bits above the sixteenth are dropped. 0x1234 becomes 12 34.
void put16(Bytes &out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put32(Bytes &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Overwrites two bytes already in the vector, mostly a length known only once the body is
// complete. The caller must make sure that at + 1 is inside.
void set16(Bytes &out, std::size_t at, unsigned value)
{
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

unsigned get16(std::span<const std::uint8_t> cdb, std::size_t at)
{
    // A packet too short for the field reads as zero rather than past its end, so a missing
    // allocation length gives an empty reply. The other readers below keep the same rule.
    return at + 1 < cdb.size() ? (unsigned{cdb[at]} << 8) | cdb[at + 1] : 0;
}

std::uint32_t get24(std::span<const std::uint8_t> cdb, std::size_t at)
{
    return at + 2 < cdb.size() ? (std::uint32_t{cdb[at]} << 16) | (std::uint32_t{cdb[at + 1]} << 8) | cdb[at + 2] : 0;
}

// Signed, because it reads block addresses: FF FF FF FF becomes -1, which readSectors refuses as
// out of range.
std::int32_t get32(std::span<const std::uint8_t> cdb, std::size_t at)
{
    if (at + 3 >= cdb.size())
        return 0;
    return static_cast<std::int32_t>((std::uint32_t{cdb[at]} << 24) | (std::uint32_t{cdb[at + 1]} << 16)
                                     | (std::uint32_t{cdb[at + 2]} << 8) | cdb[at + 3]);
}

std::uint8_t at(std::span<const std::uint8_t> cdb, std::size_t index)
{
    return index < cdb.size() ? cdb[index] : 0;
}

// An address as the drive writes it: LBA, or MSF counted from the start of the lead-in.
void putAddress(Bytes &out, std::int32_t lba, bool msf)
{
    if (!msf) {
        put32(out, static_cast<std::uint32_t>(lba));
        return;
    }
    // Minutes, seconds and frames at 75 frames a second, after a zero byte. A sum of 4650 frames
    // gives 4650 / 4500 = 1 minute, 62 % 60 = 2 seconds and 0 frames.
    const std::int32_t frames = lba + kLeadInSectors;
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(frames / (60 * 75)));
    out.push_back(static_cast<std::uint8_t>(frames / 75 % 60));
    out.push_back(static_cast<std::uint8_t>(frames % 75));
}

PacketResult reply(const Bytes &response, std::span<std::uint8_t> data, std::size_t allocation)
{
    // A short buffer or allocation length cuts the reply without making it an error. Length fields
    // inside the response were set before and keep the full size, so a caller can read the header
    // first and ask again with enough room.
    const std::size_t count = std::min({response.size(), data.size(), allocation});
    std::copy_n(response.begin(), count, data.begin());
    return {{sense::kGood, std::nullopt}, count, {}};
}

// A result with a sense, no data and no wait. The sense may be the good one: run answers TEST UNIT
// READY through here, and a ready drive then reports success.
PacketResult fail(Sense sense, std::string note = {})
{
    return {{sense, std::nullopt}, 0, std::move(note)};
}

std::string hex(unsigned value)
{
    // Two digits only, enough for the opcodes, page codes and packet bytes passed in; anything
    // above 0xFF would lose its upper part.
    static constexpr char kDigits[] = "0123456789abcdef";
    return {'0', 'x', kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

PacketResult inquiry(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data)
{
    if (at(cdb, 1) & 0x01)
        return fail(sense::kInvalidField, "refused inquiry-vpd");
    Bytes out = {0x05, 0x80, 0x05, 0x32, 31, 0, 0, 0};  // CD/DVD device, removable, SPC-3
    out.reserve(out.size() + 28);  // spares GCC 12 a false array-bounds warning on the insert
    const auto padded = [&out](const std::string &text, std::size_t size) {
        const std::string field = (text + std::string(size, ' ')).substr(0, size);
        out.insert(out.end(), field.begin(), field.end());
    };
    padded(drive.vendor(), 8);
    padded(drive.model(), 16);
    padded("1.00", 4);
    return reply(out, data, get16(cdb, 3));
}

// Mode page 2Ah, the CD capabilities and mechanical status page.
Bytes capabilitiesPage(const FakeDrive &drive)
{
    // The second byte, 0x14, counts the 20 bytes after it; the page is therefore filled up to 22
    // at the end. The lock and C2 bits follow the drive's present state, so the page is built anew
    // for each request.
    Bytes page = {0x2A, 0x14,
                  0x03,  // reads CD-R and CD-RW media
                  0x00,  // writes nothing
                  0x41,  // audio play, multi-session
                  // CD-DA commands, ISRC, UPC; C2 pointers where on, and the stream accurate
                  // unless reads jitter
                  static_cast<std::uint8_t>(0x61 | (drive.c2() ? 0x10 : 0x00) | (drive.jitter() > 0 ? 0x00 : 0x02)),
                  static_cast<std::uint8_t>(0x29 | (drive.removalPrevented() ? 0x02 : 0x00)),  // tray, eject, lock
                  0x03};  // separate volume and mute
    put16(page, kMaxSpeed * kKilobytesPerSecondAt1x);
    put16(page, 256);   // volume levels
    put16(page, 2048);  // buffer, kB
    // A speed of 0 means none was chosen and is reported as the maximum, 48 * 176 = 8448. Speed 8
    // gives 1408.
    put16(page, static_cast<unsigned>((drive.speed() > 0 ? drive.speed() : kMaxSpeed) * kKilobytesPerSecondAt1x));
    page.resize(22, 0);
    return page;
}

PacketResult modeSense(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data)
{
    // Indexing the packet directly is allowed because run has already turned away an empty one.
    const bool ten = cdb[0] == kModeSense10;
    const unsigned page = at(cdb, 2) & 0x3F;
    const unsigned control = at(cdb, 2) >> 6;
    // Page 0x3F asks for all pages, and here that is the single page 0x2A. Control 3 asks for
    // saved values, which this drive refuses; the other three controls get the same current
    // values.
    if ((page != 0x2A && page != 0x3F) || control == 3)
        return fail(sense::kInvalidField, "refused mode-sense page " + hex(page));
    const Bytes body = capabilitiesPage(drive);
    Bytes out;
    // The mode data length leaves out its own bytes. For the 22-byte page the long form says 22 +
    // 6 = 28 in a reply of 30 bytes, the short form 22 + 3 = 25 in one of 26.
    if (ten) {
        put16(out, static_cast<unsigned>(body.size() + 6));
        out.insert(out.end(), {0, 0, 0, 0, 0, 0});
    } else {
        out = {static_cast<std::uint8_t>(body.size() + 3), 0, 0, 0};
    }
    out.insert(out.end(), body.begin(), body.end());
    return reply(out, data, ten ? get16(cdb, 7) : at(cdb, 4));
}

// CRC-16 of a CD-TEXT pack (polynomial x^16 + x^12 + x^5 + 1), stored inverted.
std::uint16_t packCrc(const std::uint8_t *bytes, std::size_t count)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Each byte enters at the top and is shifted out highest bit first. 0x1021 is the
        // polynomial without its x^16 term, which is the bit that falls off in the shift.
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

// The lead-in's CD-TEXT as READ TOC format 5 gives it: one block in English and Latin-1, the
// titles and performers (disc first, then each track, each ending in a zero byte) cut into
// packs of 12 characters, and the block's size information in three packs at the end.
void appendCdTextPacks(const DiscImage &disc, Bytes &out)
{
    // The sequence number in a pack is one byte, so a block ends at 256 packs; 256 - 3 leaves room
    // for the size information.
    constexpr std::size_t kMaxTextPacks = 253;
    const auto &tracks = disc.tracks();
    // Ties a pack type to the track field and the disc string that hold its text, so titles and
    // performers go through the same loop.
    struct Kind {
        std::uint8_t type;
        std::string ImageTrack::*field;
        const std::string &discValue;
    };
    const Kind kinds[] = {{0x80, &ImageTrack::title, disc.title()}, {0x81, &ImageTrack::performer, disc.performer()}};
    std::vector<std::array<std::uint8_t, 18>> packs;
    std::array<std::uint8_t, 16> packsOfType{};
    // Builds one 18-byte pack: 4 header bytes, 12 of text, 2 of CRC over the first 16. The
    // sequence number is the count of packs so far, so packs must be added in their final order.
    // The text pointer must have 12 readable bytes.
    const auto addPack = [&](std::uint8_t type, std::uint8_t track, std::uint8_t position, const std::uint8_t *text) {
        std::array<std::uint8_t, 18> pack{type, track, static_cast<std::uint8_t>(packs.size()), position};
        std::copy_n(text, 12, pack.begin() + 4);
        const std::uint16_t crc = packCrc(pack.data(), 16);
        pack[16] = static_cast<std::uint8_t>(crc >> 8);
        pack[17] = static_cast<std::uint8_t>(crc);
        packs.push_back(pack);
        // The low half of the type is the counter's index: 0x80 counts in 0, 0x81 in 1 and 0x8F in
        // 15.
        ++packsOfType[type & 0x0F];
    };
    for (const Kind &kind : kinds) {
        // A kind is left out only if the disc and every track lack it. Once one string exists, the
        // empty ones go in too, as a lone zero byte, because a reader tells the strings apart by
        // counting those zeros.
        bool any = !kind.discValue.empty();
        for (const ImageTrack &track : tracks)
            any = any || !(track.*kind.field).empty();
        if (!any)
            continue;
        // The text of the whole kind, with where each character comes from.
        std::vector<std::uint8_t> text;
        std::vector<std::pair<std::uint8_t, int>> origin;  // track number, position in its string
        const auto addString = [&](const std::string &value, std::uint8_t number) {
            // The loop runs one past the last character to add the closing zero, and origin grows
            // in step with text so that both share an index.
            for (std::size_t i = 0; i <= value.size(); ++i) {
                text.push_back(i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0);
                origin.emplace_back(number, static_cast<int>(i));
            }
        };
        addString(kind.discValue, 0);
        for (const ImageTrack &track : tracks)
            addString(track.*kind.field, static_cast<std::uint8_t>(track.number));
        // A block holds at most 256 packs, three of them the size information.
        for (std::size_t at = 0; at < text.size() && packs.size() < kMaxTextPacks; at += 12) {
            // Starts as zeros, so a last piece shorter than 12 characters is padded.
            std::array<std::uint8_t, 12> chunk{};
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), std::min<std::size_t>(12, text.size() - at), chunk.begin());
            // The header names the track and position of the pack's first character. For the disc
            // title "Greatest Hits" the second pack starts at position 12 of number 0 and holds
            // "s", a zero and the first ten characters of what follows. The position field has
            // four bits, so anything beyond 15 is written as 15.
            addPack(kind.type, origin[at].first, static_cast<std::uint8_t>(std::min(origin[at].second, 15)), chunk.data());
        }
    }
    if (packs.empty())
        return;
    // The size information counts its own three packs, so the counter is set before the table is
    // copied; the increments addPack makes afterwards no longer reach it.
    packsOfType[0x0F] = 3;
    // Three more packs follow. After five text packs, numbered 0 to 4, the last one gets number 5
    // + 2 = 7.
    const auto lastSequence = static_cast<std::uint8_t>(packs.size() + 2);
    std::array<std::uint8_t, 36> size{};
    size[0] = 0x00;  // ISO 8859-1
    size[1] = static_cast<std::uint8_t>(tracks.front().number);
    size[2] = static_cast<std::uint8_t>(tracks.back().number);
    std::copy(packsOfType.begin(), packsOfType.end(), size.begin() + 4);
    size[20] = lastSequence;
    size[28] = 0x09;  // English
    // The 36 bytes go out in three slices of 12, with the slice's index where a text pack has its
    // track number.
    for (std::uint8_t i = 0; i < 3; ++i)
        addPack(0x8F, i, 0, size.data() + 12 * i);
    for (const auto &pack : packs)
        out.insert(out.end(), pack.begin(), pack.end());
}

PacketResult readToc(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data,
                     Clock::time_point now)
{
    const Access medium = drive.accessMedium(now);
    if (!medium.sense.ok() || medium.waitUntil)
        return {medium, 0, {}};
    const DiscImage &disc = *drive.disc();
    const auto &tracks = disc.tracks();
    const bool msf = at(cdb, 1) & 0x02;
    unsigned format = at(cdb, 2) & 0x0F;
    if (format == 0)
        format = at(cdb, 9) >> 6;  // the older place for it
    const unsigned start = at(cdb, 6);
    const std::size_t allocation = get16(cdb, 7);
    const auto control = [](const ImageTrack &t) {
        return static_cast<std::uint8_t>(0x10 | (t.data ? kControlData : kControlAudio) | (t.preEmphasis ? kControlPreEmphasis : 0));
    };
    const std::uint8_t first = static_cast<std::uint8_t>(tracks.front().number);
    const std::uint8_t last = static_cast<std::uint8_t>(tracks.back().number);

    Bytes out = {0, 0, first, last};
    switch (format) {
    case 0: {  // the table of contents
        if (start > last && start != 0xAA)
            return fail(sense::kInvalidField, "refused read-toc start " + std::to_string(start));
        for (const ImageTrack &track : tracks) {
            if (start == 0xAA || static_cast<unsigned>(track.number) < start)
                continue;
            out.insert(out.end(), {0, control(track), static_cast<std::uint8_t>(track.number), 0});
            putAddress(out, track.startLba, msf);
        }
        out.insert(out.end(), {0, control(tracks.back()), 0xAA, 0});
        putAddress(out, disc.leadOutLba(), msf);
        break;
    }
    case 1: {  // sessions: the first and last, and where the last one's first track starts
        const ImageSession &lastSession = disc.sessions().back();
        const ImageTrack &opening = tracks[static_cast<std::size_t>(lastSession.firstTrack - tracks.front().number)];
        out[2] = 1;
        out[3] = static_cast<std::uint8_t>(disc.sessions().size());
        out.insert(out.end(), {0, control(opening), static_cast<std::uint8_t>(opening.number), 0});
        putAddress(out, opening.startLba, msf);
        break;
    }
    case 2: {  // the full table, as the lead-in's Q sub-channel has it, session by session
        out[2] = 1;
        out[3] = static_cast<std::uint8_t>(disc.sessions().size());
        const auto msfOf = [](std::int32_t lba) {
            const std::int32_t f = lba + kLeadInSectors;
            return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(f / 4500), static_cast<std::uint8_t>(f / 75 % 60),
                                               static_cast<std::uint8_t>(f % 75)};
        };
        for (std::size_t s = 0; s < disc.sessions().size(); ++s) {
            const ImageSession &session = disc.sessions()[s];
            const auto number = static_cast<std::uint8_t>(s + 1);
            const auto point = [&](std::uint8_t pointNumber, std::uint8_t adrControl, std::uint8_t pm, std::uint8_t ps,
                                   std::uint8_t pf) {
                out.insert(out.end(), {number, adrControl, 0, pointNumber, 0, 0, 0, 0, pm, ps, pf});
            };
            const ImageTrack &firstOf = tracks[static_cast<std::size_t>(session.firstTrack - tracks.front().number)];
            const ImageTrack &lastOf = tracks[static_cast<std::size_t>(session.lastTrack - tracks.front().number)];
            point(0xA0, control(firstOf), static_cast<std::uint8_t>(session.firstTrack), s > 0 ? 0x20 : 0x00, 0);
            point(0xA1, control(lastOf), static_cast<std::uint8_t>(session.lastTrack), 0, 0);
            const auto leadOut = msfOf(session.leadOutLba);
            point(0xA2, control(lastOf), leadOut[0], leadOut[1], leadOut[2]);
            for (const ImageTrack &track : tracks) {
                if (track.number < session.firstTrack || track.number > session.lastTrack)
                    continue;
                const auto m = msfOf(track.startLba);
                point(static_cast<std::uint8_t>(track.number), control(track), m[0], m[1], m[2]);
            }
        }
        break;
    }
    case 5:  // CD-TEXT, from the sheet's titles or its packs file; a disc without any has the header alone
        out = {0, 2, 0, 0};
        if (const auto &packs = disc.cdTextPacks(); !packs.empty()) {
            out.resize(4 + packs.size());
            std::copy(packs.begin(), packs.end(), out.begin() + 4);
        } else
            appendCdTextPacks(disc, out);
        break;
    default:  // PMA and ATIP exist on recordable discs only
        return fail(sense::kInvalidField, "refused read-toc format " + std::to_string(format));
    }
    set16(out, 0, static_cast<unsigned>(out.size() - 2));
    return reply(out, data, allocation);
}

struct Feature {
    unsigned code;
    bool current;
    Bytes body;
};

PacketResult getConfiguration(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data)
{
    const bool disc = drive.discLoaded();
    const unsigned requestType = at(cdb, 1) & 0x03;
    const unsigned startFeature = get16(cdb, 2);
    // Kept in rising order of code, the order in which the loop below sends them. The
    // disc-dependent entries are worked out afresh on each call, so loading a disc shows at once.
    const std::vector<Feature> features = {
        {0x0000, true, {0x00, 0x08, static_cast<std::uint8_t>(disc ? 0x01 : 0x00), 0x00}},  // profile list: CD-ROM
        {0x0001, true, {0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00}},                    // core: ATAPI
        {0x0002, true, {0x02, 0x00, 0x00, 0x00}},                                            // morphing: events polled
        {0x0003, true, {0x29, 0x00, 0x00, 0x00}},  // removable medium: tray, eject, lock
        // CD read: CD-TEXT, and C2 error pointers where the drive reports them
        {0x001E, disc, {static_cast<std::uint8_t>(0x01 | (drive.c2() ? 0x02 : 0x00)), 0x00, 0x00, 0x00}},
        {0x0103, true, {0x00, 0x00, 0x00, 0xFF}},  // CD external audio play
        {0x0107, true, {0x08, 0x00, 0x00, 0x00}},  // real-time streaming: SET CD SPEED
    };
    // Four bytes for the length, filled in at the end, then two that stay zero; the current
    // profile follows, 0 without a disc.
    Bytes out = {0, 0, 0, 0, 0, 0};
    put16(out, disc ? 0x0008u : 0x0000u);
    for (const Feature &feature : features) {
        // Type 2 wants exactly the named feature. Type 0 takes each from that code upwards, and
        // the other types only those that are current: start 0x0010 without a disc skips 0x001E
        // and sends 0x0103 and 0x0107.
        const bool wanted = requestType == 2 ? feature.code == startFeature
                                             : feature.code >= startFeature && (requestType == 0 || feature.current);
        if (!wanted)
            continue;
        put16(out, feature.code);
        // The version sits from bit 2 upwards, so 0x08 makes the core feature version 2; bit 0
        // says whether the feature is current.
        out.push_back(static_cast<std::uint8_t>(0x02 | (feature.current ? 0x01 : 0x00) | (feature.code == 0x0001 ? 0x08 : 0x00)));
        out.push_back(static_cast<std::uint8_t>(feature.body.size()));
        out.insert(out.end(), feature.body.begin(), feature.body.end());
    }
    // The length leaves out its own four bytes.
    const auto length = static_cast<std::uint32_t>(out.size() - 4);
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return reply(out, data, get16(cdb, 7));
}

PacketResult getEventStatus(FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data)
{
    // Without this bit the host wants to be told when something happens; only polling is answered.
    if (!(at(cdb, 1) & 0x01))
        return fail(sense::kInvalidField, "refused event-status asynchronous");
    constexpr std::uint8_t kMediaClass = 0x10;
    Bytes out;
    // The request has one bit per class, and 0x10 is bit 4; the reply names the same class by its
    // number, 0x04. In the other reply 0x80 marks that no event is available.
    if (!(at(cdb, 4) & kMediaClass)) {
        out = {0, 2, 0x80, kMediaClass};  // no event of a class asked for
    } else {
        // The drive is asked for its event on this branch only, so a poll for other classes does
        // not touch it.
        const std::uint8_t event = drive.takeMediaEvent();
        const std::uint8_t status = static_cast<std::uint8_t>((drive.trayOpen() ? 0x01 : 0x00) | (drive.discLoaded() ? 0x02 : 0x00));
        out = {0, 6, 0x04, kMediaClass, event, status, 0, 0};
    }
    return reply(out, data, get16(cdb, 7));
}

PacketResult readSubChannel(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data,
                            Clock::time_point now)
{
    const Sense ready = drive.readiness(now);
    // Only additional sense code 0x3A, medium not present, stops the command. In any other state
    // that is not ready the caller still gets the audio status.
    if (!ready.ok() && ready.asc == 0x3A)
        return fail(ready);
    constexpr std::uint8_t kNoAudioStatus = 0x15;
    Bytes out = {0, kNoAudioStatus, 0, 0};
    // Without this bit the caller wants just the four-byte header with the status.
    if (at(cdb, 2) & 0x40) {
        switch (at(cdb, 3)) {
        case 1:
            // Nothing ever plays, so the position is fixed: track 1, index 1, and address 0 for
            // both the absolute and the relative place.
            out.insert(out.end(), {0x01, 0x10, 1, 1});
            putAddress(out, 0, at(cdb, 1) & 0x02);
            putAddress(out, 0, at(cdb, 1) & 0x02);
            break;
        case 2:  // no catalogue number on this disc
        case 3:  // nor recording codes
            // The format code and 19 zero bytes. The zeros include the bit that would mark a
            // number as valid, so the reader sees that there is none.
            out.push_back(at(cdb, 3));
            out.resize(out.size() + 19, 0);
            break;
        default:
            return fail(sense::kInvalidField, "refused read-sub-channel format " + std::to_string(at(cdb, 3)));
        }
    }
    // Here the length stands at offset 2 and leaves out the whole four-byte header.
    set16(out, 2, static_cast<unsigned>(out.size() - 4));
    return reply(out, data, get16(cdb, 7));
}

PacketResult readDiscInformation(const FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data,
                                 Clock::time_point now)
{
    const Access medium = drive.accessMedium(now);
    if (!medium.sense.ok() || medium.waitUntil)
        return {medium, 0, {}};
    const auto &tracks = drive.disc()->tracks();
    const auto first = static_cast<std::uint8_t>(tracks.front().number);
    const ImageSession &lastSession = drive.disc()->sessions().back();
    const auto sessions = static_cast<std::uint8_t>(drive.disc()->sessions().size());
    // Complete; the sessions, the first and last track of the last one; CD-DA or CD-ROM, or CD-ROM XA with more sessions.
    Bytes out = {0, 32, 0x0E, first, sessions, static_cast<std::uint8_t>(lastSession.firstTrack),
                 static_cast<std::uint8_t>(lastSession.lastTrack), 0x20, static_cast<std::uint8_t>(sessions > 1 ? 0x20 : 0x00)};
    out.resize(34, 0);
    return reply(out, data, get16(cdb, 7));
}

// The error byte READ CD gives after a C2 field: set where any byte of the sector is wrong.
std::uint8_t blockErrorOf(std::span<const std::uint8_t> c2)
{
    std::uint8_t blockError = 0;
    for (std::uint8_t byte : c2)
        blockError |= byte;
    return blockError;
}

// Writes what a READ CD hands back into the caller's buffer, as far as it has room.
class FieldWriter {
public:
    explicit FieldWriter(std::span<std::uint8_t> data) : m_data(data) {}

    void put(const std::uint8_t *bytes, std::size_t count)
    {
        const std::size_t n = std::min(count, m_data.size() - m_written);
        if (n > 0)
            std::memcpy(m_data.data() + m_written, bytes, n);
        m_written += n;
    }

    // The fields of a raw sector a READ CD may ask for (byte 9), in sector order: sync,
    // header, user data, EDC and ECC. An audio sector is all user data.
    void putSector(std::span<const std::uint8_t, kRawSectorBytes> raw, bool data, std::uint8_t flags)
    {
        if (!data) {
            if (flags & 0x10)
                put(raw.data(), raw.size());
            return;
        }
        struct Field {
            std::uint8_t bit;
            std::size_t offset, length;
        };
        constexpr std::array<Field, 4> kFields = {{{0x80, 0, 12}, {0x20, 12, 4}, {0x10, 16, 2048}, {0x08, 2064, 288}}};
        for (const Field &field : kFields) {
            if (flags & field.bit)
                put(raw.data() + field.offset, field.length);
        }
    }

    // The C2 field, 294 bytes, and with `errorField` 2 the block's error byte and a pad.
    void putC2(std::span<const std::uint8_t> c2, unsigned errorField)
    {
        if (errorField == 0)
            return;
        put(c2.data(), c2.size());
        if (errorField == 2) {
            const std::uint8_t block[2] = {blockErrorOf(c2), 0};
            put(block, sizeof block);
        }
    }

    std::size_t written() const { return m_written; }

private:
    std::span<std::uint8_t> m_data;
    std::size_t m_written = 0;
};

// READ CD and READ(10) share this: `type` is READ CD's expected sector type (0 any,
// 1 CD-DA, 2 Mode 1), `flags` its byte 9. Audio goes through the drive's faults: a read of
// audio sectors only lands where the drive's jitter puts it, damage comes back spoilt, and
// the C2 field marks the spoilt bytes.
PacketResult readSectors(FakeDrive &drive, std::int32_t lba, std::int32_t count, unsigned type, std::uint8_t flags,
                         std::span<std::uint8_t> data, Clock::time_point now, bool delayServed, const char *what)
{
    if (count == 0)
        return {};
    const DiscImage *disc = drive.disc();
    if (disc && (lba < 0 || std::int64_t{lba} + count > disc->leadOutLba()))
        return fail(sense::kLbaOutOfRange, std::string(what) + " " + std::to_string(lba) + " " + std::to_string(count) + " out-of-range");
    const unsigned errorField = (flags >> 1) & 0x03;
    if (errorField == 3 || (errorField != 0 && !drive.c2()))
        return fail(sense::kInvalidField, "refused " + std::string(what) + " c2");
    const Access access = drive.accessSectors(lba, count, now, delayServed);
    if (access.waitUntil)
        return {access, 0, {}};
    const std::string where = std::string(what) + " " + std::to_string(lba) + " " + std::to_string(count);
    if (!access.sense.ok())
        return {access, 0, where + (access.sense.key == 3 ? " eio" : " not-ready")};

    // The sectors are read up to the first one that is not on the disc or not of the type
    // asked for; that one's answer comes after them.
    bool allAudio = true;
    std::int32_t readable = count;
    bool outOfRange = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const ImageTrack *track = disc->trackAt(lba + i);
        allAudio = allAudio && track && !track->data;
        const bool typeFits = track && (type == 0 || (type == 1 && !track->data) || (type >= 2 && track->data));
        if (!typeFits && readable == count) {
            readable = i;
            outOfRange = !track;
        }
    }
    const std::int64_t slipBytes = allAudio ? (std::int64_t{drive.nextSlip()} - drive.readOffset()) * 4 : 0;
    const auto stopped = [&](std::size_t written) -> PacketResult {
        if (outOfRange)
            return fail(sense::kLbaOutOfRange, where + " out-of-range");
        return {{sense::kIllegalModeForTrack, std::nullopt}, written, where + " wrong-sector-type"};
    };

    // Audio sectors as one run, as a drive streams them: the image read once, into the
    // caller's buffer when it takes the audio, each sector in its place before its C2 field;
    // for the C2 fields alone into the drive's buffer, and handed on sector by sector.
    const std::size_t blockBytes = ((flags & 0x10) ? kRawSectorBytes : 0) + (errorField != 0 ? kC2Bytes : 0)
        + (errorField == 2 ? 2 : 0);
    const auto sectors = static_cast<std::size_t>(readable);
    if (allAudio && sectors > 0 && sectors * blockBytes <= data.size()) {
        const std::int64_t firstByte = std::int64_t{lba} * kRawSectorBytes + slipBytes;
        const std::size_t audioBytes = sectors * kRawSectorBytes;
        if (flags & 0x10) {
            const SectorSpread audio{data.data(), audioBytes, blockBytes};
            std::uint8_t *c2 = errorField != 0 ? data.data() + kRawSectorBytes : nullptr;
            if (drive.readAudioBytes(firstByte, audio, c2, blockBytes)) {
                if (errorField == 2) {
                    for (std::size_t i = 0; i < sectors; ++i) {
                        std::uint8_t *field = c2 + i * blockBytes;
                        field[kC2Bytes] = blockErrorOf({field, kC2Bytes});
                        field[kC2Bytes + 1] = 0;
                    }
                }
                const std::size_t written = sectors * blockBytes;
                if (readable < count)
                    return stopped(written);
                return {{sense::kGood, std::nullopt}, written, where + " ok"};
            }
        } else {
            const std::span<std::uint8_t> buffer = drive.readBuffer(audioBytes + (errorField != 0 ? sectors * kC2Bytes : 0));
            const std::span<std::uint8_t> audio = buffer.first(audioBytes);
            const std::span<std::uint8_t> c2 = buffer.subspan(audioBytes);
            if (drive.readAudioBytes(firstByte, audio, c2)) {
                FieldWriter out(data);
                for (std::size_t i = 0; errorField != 0 && i < sectors; ++i)
                    out.putC2(c2.subspan(i * kC2Bytes, kC2Bytes), errorField);
                if (readable < count)
                    return stopped(out.written());
                return {{sense::kGood, std::nullopt}, out.written(), where + " ok"};
            }
        }
        // A sector the run touches cannot be read: sector by sector below, to stop where it does.
    }

    FieldWriter out(data);
    std::array<std::uint8_t, kRawSectorBytes> raw{};
    std::array<std::uint8_t, kC2Bytes> c2{};
    for (std::int32_t i = 0; i < readable; ++i) {
        const ImageTrack *track = disc->trackAt(lba + i);
        c2.fill(0);
        const bool read = track->data ? disc->readRaw(lba + i, raw)
                                      : drive.readAudioBytes(std::int64_t{lba + i} * kRawSectorBytes + slipBytes, raw, c2);
        if (!read)
            return {{sense::kUnrecoveredReadError, std::nullopt}, out.written(), where + " eio"};
        out.putSector(raw, track->data, flags);
        out.putC2(c2, errorField);
    }
    if (readable < count)
        return stopped(out.written());
    return {{sense::kGood, std::nullopt}, out.written(), where + " ok"};
}

PacketResult startStopUnit(FakeDrive &drive, std::span<const std::uint8_t> cdb, Clock::time_point now)
{
    const bool loadEject = at(cdb, 4) & 0x02;
    const bool start = at(cdb, 4) & 0x01;
    // Without the load/eject bit the command only spins the disc up or down, which succeeds and
    // changes nothing here.
    if (!loadEject)
        return {};
    // The lock holds back ejecting only; loading goes through. The tray moves after this test, so
    // a refused eject leaves the drive as it was.
    if (!start && drive.removalPrevented())
        return fail(sense::kRemovalPrevented, "eject refused locked");
    drive.moveTray(!start, now);
    return {{sense::kGood, std::nullopt}, 0, start ? "load" : "eject ok"};
}

}  // namespace

PacketResult MmcResponder::readAudio(FakeDrive &drive, std::int32_t lba, std::int32_t count, std::span<std::uint8_t> out,
                                     Clock::time_point now, bool delayServed)
{
    // Checked first so that an empty drive answers with its own sense. readSectors is then asked
    // for CD-DA only, with user data and no C2 field: 2352 bytes a sector.
    if (!drive.discLoaded())
        return fail(drive.readiness(now));
    return readSectors(drive, lba, count, 1, 0x10, out, now, delayServed, "read-audio");
}

PacketResult MmcResponder::readRawSector(FakeDrive &drive, std::int32_t lba, std::span<std::uint8_t> out,
                                         Clock::time_point now, bool delayServed)
{
    if (!drive.discLoaded())
        return fail(drive.readiness(now));
    // Type 0 accepts audio and data alike, and 0xF8 selects the full 2352 bytes of either without
    // C2 bytes.
    return readSectors(drive, lba, 1, 0, 0xF8, out, now, delayServed, "read-raw");
}

PacketResult MmcResponder::run(FakeDrive &drive, std::span<const std::uint8_t> cdb, std::span<std::uint8_t> data,
                               Clock::time_point now, bool delayServed)
{
    if (cdb.empty())
        return fail(sense::kInvalidOpcode);
    const Sense ready = drive.readiness(now);
    switch (cdb[0]) {
    case kTestUnitReady:
        return fail(ready);
    case kRequestSense: {
        Bytes out(18, 0);
        out[0] = 0x70;
        out[2] = ready.key;
        out[7] = 10;
        out[12] = ready.asc;
        out[13] = ready.ascq;
        return reply(out, data, at(cdb, 4));
    }
    case kInquiry:
        return inquiry(drive, cdb, data);
    case kModeSense6:
    case kModeSense10:
        return modeSense(drive, cdb, data);
    case kModeSelect6:
    case kModeSelect10:
        return {};  // block length and error recovery: taken, and nothing a reader changes
    case kStartStopUnit:
        return startStopUnit(drive, cdb, now);
    case kPreventAllow:
        drive.setPreventRemoval(at(cdb, 4) & 0x01);
        return {{sense::kGood, std::nullopt}, 0, (at(cdb, 4) & 0x01) ? "prevent-removal" : "allow-removal"};
    case kReadCapacity: {
        const Access medium = drive.accessMedium(now);
        if (!medium.sense.ok() || medium.waitUntil)
            return {medium, 0, {}};
        Bytes out;
        put32(out, static_cast<std::uint32_t>(drive.disc()->leadOutLba() - 1));
        put32(out, kDataSectorBytes);
        return reply(out, data, 8);
    }
    case kRead10:
        if (!drive.discLoaded())
            return fail(ready, "read10 not-ready");
        return readSectors(drive, get32(cdb, 2), static_cast<std::int32_t>(get16(cdb, 7)), 2, 0x10, data, now,
                           delayServed, "read10");
    case kReadCd:
        if (!drive.discLoaded())
            return fail(ready, "read-cd not-ready");
        if (at(cdb, 10) != 0)
            return fail(sense::kInvalidField, "refused read-cd sub-channel " + hex(at(cdb, 10)));
        return readSectors(drive, get32(cdb, 2), static_cast<std::int32_t>(get24(cdb, 6)), (at(cdb, 1) >> 2) & 0x07,
                           at(cdb, 9), data, now, delayServed, "read-cd");
    case kReadCdMsf: {
        if (!drive.discLoaded())
            return fail(ready, "read-cd-msf not-ready");
        const auto lbaOf = [&](std::size_t i) { return (at(cdb, i) * 60 + at(cdb, i + 1)) * 75 + at(cdb, i + 2) - kLeadInSectors; };
        const std::int32_t first = lbaOf(3);
        return readSectors(drive, first, lbaOf(6) - first, (at(cdb, 1) >> 2) & 0x07, at(cdb, 9), data, now, delayServed,
                           "read-cd-msf");
    }
    case kReadToc:
        return readToc(drive, cdb, data, now);
    case kGetConfiguration:
        return getConfiguration(drive, cdb, data);
    case kGetEventStatus:
        return getEventStatus(drive, cdb, data);
    case kReadSubChannel:
        return readSubChannel(drive, cdb, data, now);
    case kReadDiscInformation:
        return readDiscInformation(drive, cdb, data, now);
    case kSetCdSpeed: {
        const unsigned kilobytes = get16(cdb, 2);
        const int speed = kilobytes == 0xFFFF ? 0 : static_cast<int>((kilobytes + kKilobytesPerSecondAt1x / 2) / kKilobytesPerSecondAt1x);
        drive.setSpeed(speed);
        return {{sense::kGood, std::nullopt}, 0, "speed " + std::to_string(speed) + " set-cd-speed"};
    }
    default:
        return fail(sense::kInvalidOpcode, "unknown-mmc " + hex(cdb[0]));
    }
}

}  // namespace fake_cdrom
