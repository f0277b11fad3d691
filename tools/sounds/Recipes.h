// What each sound folder of the game sounds like, and how its numbered
// variants differ from one another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lirsound {

struct Category {
    std::string folder; // sub-folder of Sounds/, spaces and all
    int first;          // lowest file number the game asks for
    int last;           // highest, inclusive
};

// Every folder and number range the game can ask for.
const std::vector<Category>& categories();

// Composes, renders and finishes one numbered sound. Throws on an unknown
// folder or a number outside its range.
std::vector<std::int16_t> makeSound(const std::string& folder, int number, bool* capped = nullptr);

// The built-in fallback the game plays when a sound file is missing.
std::vector<std::int16_t> makeAlert(bool* capped = nullptr);

} // namespace lirsound
