#pragma once

#include <QtGlobal>

// Gives back to the system the pages of a program file or library that hold
// [data, data + size), once their bytes have been read for good (a picture
// built into the program is decoded once at start-up and never read again).
// They stay mapped: a later read only brings them in again from the file.
// Only whole pages that lie in a read-only, never-relocated segment of a
// loaded file are given back; for any other memory (the heap, a writable or
// relocated segment) nothing happens, since giving those back would lose
// their contents. Returns the number of bytes given back.
qsizetype releaseProgramPages(const void* data, qsizetype size);
