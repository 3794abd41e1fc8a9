#pragma once
// The recipe of every game sound (internal to the clip library). Each returns the finished clip:
// faded at its ends (or seamless, for loops) and brought to its level.
#include "platform/audio/audio_clip.h"

namespace content::recipes {
using rs::AudioClip;

AudioClip Tap();         // a soft UI tick
AudioClip Cash();        // a till drawer's clack, coins, then the register's bell
AudioClip Purchase();    // a quick bright rising arpeggio
AudioClip LevelUp();     // a short brass fanfare ending on a held chord
AudioClip Horn();        // a car's two-tone horn
AudioClip CarStart();    // the starter cranking, then the engine catching and settling to idle
AudioClip Trash();       // a plastic bag crinkling as it is picked up
AudioClip TrashThrow();  // a swish, the bag thudding into a metal container
AudioClip Door();        // the latch, then a creaking hinge
AudioClip Product();     // the till scanner's beep
AudioClip Ring();        // two rings of an alarm bell
AudioClip Ding();        // a glassy chime: a part is clean

// Loops: the last frame runs on into the first.
AudioClip Patrol();      // the fuel pump running: motor hum, flowing fuel, the meter ticking
AudioClip SprayFoam();   // the foam cannon: a soft hiss full of bubbles
AudioClip SprayWater();  // the pressure washer: a bright jet over the pump motor
AudioClip SprayDryer();  // the air blower: a wide rush of air with a fan's hum

}  // namespace content::recipes
