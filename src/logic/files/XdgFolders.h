#pragma once

// The XDG base directory rules take only absolute paths in XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_STATE_HOME and XDG_CACHE_HOME: a relative one is
// invalid and must be ignored. Qt takes it as it is, which would put the
// balance and the history inside whatever folder the game was started from.
// Called first thing, before any folder is looked up, this removes such
// values from the environment, so that every lookup falls back to
// ~/.config, ~/.local/share and the others.
void ignoreRelativeXdgFolders();
