#pragma once

#include <QByteArrayView>
#include <QString>

// A module the dynamic loader maps reads its segments straight from the
// file: a module cut short (an interrupted copy or upgrade) kills the
// process with SIGBUS inside the loader, where nothing can catch it. So the
// file is looked at first, and only one the loader can map in full on this
// machine is loaded.
struct cModuleVerdict {
    bool loadable = false;
    // When not loadable, why: what the file is or lacks, to follow its name
    // ("is cut short: ...").
    QString reason;
};

// Modules larger than this are not ours, whatever they hold.
inline constexpr qint64 kMaxModuleBytes = 64 * 1024 * 1024;

// head: the file's first bytes (all of it, or at least its ELF header and
// program header table); fileSize: the whole file's size. Loadable when
// the file is an ELF shared object of this program's class, byte order and
// machine, whose every segment lies inside the file.
cModuleVerdict checkModuleImage(QByteArrayView head, qint64 fileSize);

// The same for a file, which must also be a regular file of a sane size;
// the reason then starts with the path.
cModuleVerdict checkModuleFile(const QString& path);
