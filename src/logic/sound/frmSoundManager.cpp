/*
 * Picks and plays the numbered wave file for each requested category. pumpTheJam() stores the
 * relative path under m_currentSoundLock and starts a worker call of playMySound(), which reads
 * that path back on the worker's thread and plays it through the shared output; the worker's
 * interrupt is that output's stop(). The round counters live in memory from random starting draws,
 * while the start-up and quitting numbers pass through the settings so a later run plays the next
 * file.
 */
#include "frmSoundManager.h"

#include "SoundCategories.h"
#include "bankroll/NumberText.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cSoundOutput.h"
#include "cWorker.h"
#include "cards/cRandomSource.h"

#include <QDir>
#include <QMutexLocker>

namespace {
constexpr qint16 kNumberedLimit = 35; // start-up and quitting files 1..35
constexpr qint16 kBigWinLimit = 35;
constexpr qint16 kSmallWinLimit = 50;
constexpr qint16 kNothingLimit = 70;
constexpr qint16 kResetCredsLimit = 31;
constexpr qint16 kSuperLimit = 5;
constexpr qint16 kSuperFileOffset = 2; // "super" plays misc files 2..7
constexpr qint16 kAboutFile = 2;

QString fileIn(const QString& folder, qint16 number) {
    return folder + QLatin1Char('/') + QString::number(number) + QStringLiteral(".wav");
}
} // namespace

frmSoundManager::frmSoundManager(cRandomSource& random, cSettingsStore& settings,
                                 cSoundOutput& output, QString soundsFolder, QObject* parent)
    : QObject(parent), m_settings(settings), m_output(output),
      m_soundsFolder(std::move(soundsFolder)),
      pThread(std::make_unique<cWorker>([this] { m_output.stop(); })) {
    // Start somewhere new each run, in this order.
    m_bigWinNum = random.getRandomNumber(kBigWinLimit);
    m_smallWinNum = random.getRandomNumber(kSmallWinLimit);
    m_nothingNum = random.getRandomNumber(kNothingLimit);
    m_resetCredsNum = random.getRandomNumber(kResetCredsLimit);
    m_superNum = random.getRandomNumber(kSuperLimit);
}

frmSoundManager::~frmSoundManager() {
    unload();
}

void frmSoundManager::unload() {
    // Only a busy worker is stopped; stopWorkerCall() stops the output, then waits up to two
    // seconds for the threads.
    if (pThread->isWorkerBusy())
        pThread->stopWorkerCall(0);
}

bool frmSoundManager::isPlaying() const {
    return pThread->isWorkerBusy();
}

QString frmSoundManager::currentSound() const {
    QMutexLocker lock(&m_currentSoundLock);
    return m_currentSound;
}

void frmSoundManager::setCurrentSound(const QString& relativePath) {
    QMutexLocker lock(&m_currentSoundLock);
    m_currentSound = relativePath;
}

QString frmSoundManager::fullPath(const QString& relativePath) const {
    return QDir(m_soundsFolder).filePath(relativePath);
}

void frmSoundManager::startWorker() {
    // Each request starts a call of its own on a new thread; by the output's contract a newer
    // play() ends the older sound.
    pThread->startWorkerCall(this, "playMySound", 0);
}

void frmSoundManager::playMySound(qint16) {
    m_output.play(fullPath(currentSound()));
}

void frmSoundManager::playCounted(const QString& folder, qint16& counter, qint16 limit) {
    // The file is the counter's current number; then the counter moves on and wraps past the
    // limit, so big win at 35 plays big win/35.wav and leaves the counter at 1.
    setCurrentSound(fileIn(folder, counter));
    startWorker();
    counter = qint16(counter + 1);
    if (counter > limit)
        counter = 1;
}

qint16 frmSoundManager::readStoredNumber(const QString& key) const {
    // A missing key reads as "0", which storedNumber() turns into 1, so a first run starts at file
    // 1.
    return storedNumber(m_settings.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                               key, QStringLiteral("0")));
}

qint16 frmSoundManager::storedNumber(const QString& text) {
    const cParsedNumber n = parseInt16(text);
    // The game only ever writes 1..35 here; anything else starts the round
    // again from the first file rather than asking for files that do not exist.
    if (n.status != NumberStatus::Ok || n.value < 1 || n.value > kNumberedLimit)
        return 1;
    return qint16(n.value);
}

void frmSoundManager::storeNextNumber(const QString& key, qint16 played) {
    qint16 next = qint16(played + 1);
    // 35 is followed by 1, inside the range storedNumber() accepts when it is read back.
    if (next > kNumberedLimit)
        next = 1;
    // A counter that cannot be stored only repeats a sound next run.
    m_settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section, key,
                            decimalText(next));
}

void frmSoundManager::pumpTheJam(const QString& category) {
    // Emitted before the play switch is checked, so listeners hear of requests made while sound is
    // off.
    emit soundRequested(category);
    if (!m_playStatus)
        return;
    if (category == SoundCategories::About) {
        setCurrentSound(fileIn(QStringLiteral("misc"), kAboutFile));
        startWorker();
    } else if (category == SoundCategories::Super) {
        // The file is the counter plus 2; once the counter has wrapped it runs 1 to 5, giving
        // misc/3.wav to misc/7.wav.
        setCurrentSound(fileIn(QStringLiteral("misc"), qint16(m_superNum + kSuperFileOffset)));
        startWorker();
        m_superNum = qint16(m_superNum + 1);
        if (m_superNum > kSuperLimit)
            m_superNum = 1;
    } else if (category == SoundCategories::BigWin) {
        playCounted(SoundCategories::BigWin, m_bigWinNum, kBigWinLimit);
    } else if (category == SoundCategories::SmallWin) {
        playCounted(SoundCategories::SmallWin, m_smallWinNum, kSmallWinLimit);
    } else if (category == SoundCategories::Nothing) {
        playCounted(SoundCategories::Nothing, m_nothingNum, kNothingLimit);
    } else if (category == SoundCategories::ResetCredits) {
        playCounted(SoundCategories::ResetCredits, m_resetCredsNum, kResetCredsLimit);
    } else if (category == SoundCategories::Quitting) {
        m_quittingNum = readStoredNumber(SettingsKeys::QuittingSound);
        setCurrentSound(fileIn(SoundCategories::Quitting, m_quittingNum));
        m_output.play(fullPath(currentSound())); // to its end, on this thread
        // Stored only once the play has returned on this thread.
        storeNextNumber(SettingsKeys::QuittingSound, m_quittingNum);
    } else if (category == SoundCategories::Startup) {
        // The snapshot from useStartupSettings() serves the first start-up sound only; without one
        // the settings store is read.
        m_startupNum =
            m_startupSettings
                ? storedNumber(m_startupSettings->value(
                      SettingsKeys::Section, SettingsKeys::StartupSound, QStringLiteral("0")))
                : readStoredNumber(SettingsKeys::StartupSound);
        m_startupSettings.reset(); // later numbers come from the file as it is then
        setCurrentSound(fileIn(SoundCategories::Startup, m_startupNum));
        startWorker();
        // Unlike quitting, the next number is stored while the sound may still be playing on the
        // worker.
        storeNextNumber(SettingsKeys::StartupSound, m_startupNum);
    }
}
