#pragma once

// Called first on a thread that works for the table in the background (the
// history's reader, a window's figures): the thread runs at a lower priority
// than the table's own, so that on a machine with few cores the table's
// thread gets a core at once when it wakes, rather than taking turns with
// work that can wait. Still at a share that finishes the work promptly on a
// busy machine.
void runBehindTheTable();
