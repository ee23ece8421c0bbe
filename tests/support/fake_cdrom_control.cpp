// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_cdrom_control.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace rondalin::test {

namespace {

constexpr const char *kFolderVariable = "RONDALIN_FAKE_CDROM_DIR";

std::string readAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, so a log not yet written reads as one
    // without lines.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

FakeCdromControl::FakeCdromControl(std::filesystem::path folder, bool owned)
    : m_folder(std::move(folder)), m_owned(owned)
{
    std::error_code error;
    // The log's present size marks where log() begins, which keeps requests from earlier controls
    // on the same folder out of this one's results.
    m_logStart = std::filesystem::file_size(m_folder / "log", error);
    // On failure file_size returns the largest possible value, and log() would then find nothing
    // ever after; a log that does not exist yet has to count from 0.
    if (error)
        m_logStart = 0;
}

// Ownership moves with the folder: the source's flag is cleared, so its destructor does not delete
// the folder the new control is using.
FakeCdromControl::FakeCdromControl(FakeCdromControl &&other) noexcept
    : m_folder(std::move(other.m_folder)), m_owned(std::exchange(other.m_owned, false)), m_logStart(other.m_logStart)
{
}

FakeCdromControl::~FakeCdromControl()
{
    if (m_owned) {
        std::error_code error;
        // The overload with an error code is used because a failed removal must not throw out of a
        // destructor.
        std::filesystem::remove_all(m_folder, error);
    }
}

std::optional<FakeCdromControl> FakeCdromControl::forThisProcess()
{
    const char *folder = std::getenv(kFolderVariable);
    if (!folder || !*folder || !std::filesystem::is_directory(folder))
        return std::nullopt;
    // The folder belongs to whoever started the process, so it is not owned and is still there for
    // the next test's control.
    FakeCdromControl control(folder, false);
    control.command("reset");
    return control;
}

FakeCdromControl FakeCdromControl::forChildProcess()
{
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer;
    // `made` points into `pattern` and is copied into a path before that goes away. If it fails,
    // the control owns nothing and its destructor deletes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "rondalin-fake-cdrom.XXXXXX").string();
    const char *made = ::mkdtemp(pattern.data());
    return FakeCdromControl(made ? std::filesystem::path(made) : std::filesystem::path(), made != nullptr);
}

std::vector<std::pair<std::string, std::string>> FakeCdromControl::environment() const
{
    return {{kFolderVariable, m_folder.string()}, {"LD_PRELOAD", RONDALIN_FAKE_CDROM_PRELOAD}};
}

void FakeCdromControl::command(const std::string &line) const
{
    // One write of a whole line on an appending descriptor: the simulation reads only whole
    // lines, so it never sees half a command.
    const std::string text = line + "\n";
    const int fd = ::open((m_folder / "commands").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
}

void FakeCdromControl::addDrive(const std::string &device) { command("add " + device); }

void FakeCdromControl::insert(const std::string &device, const std::filesystem::path &cueSheet)
{
    // The path is resolved here, against the test's working directory, because the program reading
    // the command may have another one.
    command("insert " + device + " " + std::filesystem::absolute(cueSheet).string());
}

void FakeCdromControl::remove(const std::string &device) { command("remove " + device); }
void FakeCdromControl::openTray(const std::string &device) { command("open " + device); }
void FakeCdromControl::closeTray(const std::string &device) { command("close " + device); }
void FakeCdromControl::lock(const std::string &device) { command("lock " + device); }
void FakeCdromControl::unlock(const std::string &device) { command("unlock " + device); }

void FakeCdromControl::spinUp(const std::string &device, std::chrono::milliseconds time)
{
    command("spinup " + device + " " + std::to_string(time.count()));
}

void FakeCdromControl::scratch(const std::string &device, std::int32_t firstLba, std::int32_t count,
                               std::chrono::milliseconds delay)
{
    command("scratch " + device + " " + std::to_string(firstLba) + " " + std::to_string(count) + " "
            + std::to_string(delay.count()));
}

void FakeCdromControl::clearScratches(const std::string &device) { command("unscratch " + device); }

void FakeCdromControl::slowReads(const std::string &device, double factor)
{
    // A stream writes 0.5 as "0.5" and 1.0 as "1", where std::to_string would pad both to six
    // decimals.
    std::ostringstream line;
    line << "slow " << device << " " << factor;
    command(line.str());
}

void FakeCdromControl::readOffset(const std::string &device, int samples)
{
    command("offset " + device + " " + std::to_string(samples));
}

void FakeCdromControl::identity(const std::string &device, const std::string &vendor, const std::string &model)
{
    command("identity " + device + " " + vendor + " " + model);
}

void FakeCdromControl::jitter(const std::string &device, int samples)
{
    command("jitter " + device + " " + std::to_string(samples));
}

void FakeCdromControl::damage(const std::string &device, std::int32_t firstLba, std::int32_t count, int permille)
{
    command("damage " + device + " " + std::to_string(firstLba) + " " + std::to_string(count) + " " + std::to_string(permille));
}

void FakeCdromControl::clearDamage(const std::string &device) { command("undamage " + device); }
void FakeCdromControl::reportC2(const std::string &device, bool on) { command("c2 " + device + (on ? " on" : " off")); }
void FakeCdromControl::maxTransfer(const std::string &device, int kib)
{
    command("maxtransfer " + device + " " + std::to_string(kib));
}
void FakeCdromControl::maxRead(const std::string &device, int sectors)
{
    command("maxread " + device + " " + std::to_string(sectors));
}

void FakeCdromControl::vanish(const std::string &device) { command("vanish " + device); }
void FakeCdromControl::comeBack(const std::string &device) { command("return " + device); }
void FakeCdromControl::trace(bool on) { command(on ? "trace on" : "trace off"); }

std::vector<std::string> FakeCdromControl::log() const
{
    const std::string text = readAll(m_folder / "log");
    std::vector<std::string> lines;
    // With a start of 120 and a log of 150 bytes, the last 30 are split into lines. The size test
    // keeps substr from throwing when the log is shorter than the start.
    std::istringstream in(text.size() > m_logStart ? text.substr(m_logStart) : std::string());
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FakeCdromControl::logOf(const std::string &device, const std::string &what) const
{
    std::vector<std::string> found;
    // The space ends the device name, so that asking for /dev/sr1 does not also match /dev/sr10.
    // An empty `what` matches every line of the device.
    const std::string prefix = device + " ";
    for (const std::string &line : log()) {
        if (line.starts_with(prefix) && line.compare(prefix.size(), what.size(), what) == 0)
            found.push_back(line.substr(prefix.size()));
    }
    return found;
}

}  // namespace rondalin::test
