#pragma once

// The player's choice at a decision: keep the bet up, or take it back.
enum class Decision { Ride, TakeDown };
