#pragma once

#include <QString>

// A card as a screen reader says it: "Ace of Spades", "10 of Hearts" reads
// worse than "Ten of Hearts", so every value has its word.
QString spokenCardName(int index);
