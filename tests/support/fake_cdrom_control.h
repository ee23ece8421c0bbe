// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rondalin::test {

// Drives the simulated CD-ROM drive (tests/support/fake_cdrom) while a program runs on it:
// puts discs in, opens the tray, makes the drive fail, and reads back what was asked of it.
// Commands take effect, in order, at the program's next call on a simulated drive.
class FakeCdromControl {
public:
    // For this process, when it was started with the simulation preloaded (with-fake-cdrom);
    // starts from no drives at all. Null otherwise.
    static std::optional<FakeCdromControl> forThisProcess();

    // A control folder of its own, for a program started with environment().
    static FakeCdromControl forChildProcess();

    FakeCdromControl(FakeCdromControl &&other) noexcept;
    FakeCdromControl &operator=(FakeCdromControl &&) = delete;
    FakeCdromControl(const FakeCdromControl &) = delete;
    FakeCdromControl &operator=(const FakeCdromControl &) = delete;
    ~FakeCdromControl();

    // Variables to start a program with so that it runs on this control's drives.
    std::vector<std::pair<std::string, std::string>> environment() const;

    void addDrive(const std::string &device);
    void insert(const std::string &device, const std::filesystem::path &cueSheet);  // tray closed: a swap
    void remove(const std::string &device);
    void openTray(const std::string &device);
    void closeTray(const std::string &device);
    void lock(const std::string &device);  // held shut from outside: ejects refused
    void unlock(const std::string &device);
    void spinUp(const std::string &device, std::chrono::milliseconds time);
    void scratch(const std::string &device, std::int32_t firstLba, std::int32_t count, std::chrono::milliseconds delay);
    void clearScratches(const std::string &device);
    void slowReads(const std::string &device, double factor);  // 1 reads at 1x
    void jitter(const std::string &device, int samples);       // 0 ends it
    void readOffset(const std::string &device, int samples);   // the disc read that far off
    void identity(const std::string &device, const std::string &vendor, const std::string &model);
    void damage(const std::string &device, std::int32_t firstLba, std::int32_t count, int permille);
    void clearDamage(const std::string &device);
    void reportC2(const std::string &device, bool on);
    // The kernel's limit for one command, in KiB (0: the node does not tell it), and the most
    // sectors the drive takes in one READ CD (0: any the kernel passes).
    void maxTransfer(const std::string &device, int kib);
    void maxRead(const std::string &device, int sectors);
    void vanish(const std::string &device);
    void comeBack(const std::string &device);
    void trace(bool on);

    // What the drives were asked since this control began, one "<device> <what>" a line.
    std::vector<std::string> log() const;
    // The lines of `device` whose request starts with `what` ("eject", "speed", "read-cd"...),
    // without the device name.
    std::vector<std::string> logOf(const std::string &device, const std::string &what) const;

private:
    FakeCdromControl(std::filesystem::path folder, bool owned);
    void command(const std::string &line) const;

    std::filesystem::path m_folder;
    bool m_owned = false;  // a folder made for a child process, removed with the control
    std::uintmax_t m_logStart = 0;
};

}  // namespace rondalin::test
