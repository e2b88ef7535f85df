#pragma once
// The command line of the edgecart executable. Parse() never exits: it reports a bad option through
// `error`, and the caller prints it with the usage and exits with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ec {

struct Options {
    bool headless = false;
    bool help = false;
    bool summary = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    float fixedDt = 0;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::vector<std::string> debug;
    std::string assets;
    std::string scene;                 // a scene file under assets/ instead of the game's first scene
    std::string edit;                  // a scene file under assets/ opened in the editor, not playing
    std::string select;                // with edit: the path of the object selected when it opens
    std::string store;                 // the key-value store file
    std::string timeServer;            // the web server whose "date" header gives network time
    std::optional<double> clockOffset; // seconds the device clock is set ahead (or behind)
    std::string screenshot;            // PNG of the last drawn frame, written at exit
    std::string input;                 // scripted pointer events by time
    bool noVsync = false;
    int windowWidth = 0; // the window's size in points; 0 keeps the default
    int windowHeight = 0;
    bool autoplay = false;      // the built-in player plays the player's side
    std::string skill;          // the autoplayer plays as this named model of a person
    std::optional<int> level;   // the level to start at, counted from 1 as the screen shows it
    std::optional<int> matches; // quit once this many matches have ended
    bool demoAds = true;        // the stand-in advertising service; false leaves advertisements unanswered
    bool mute = false;          // no sound this run, whatever the stored setting says
    std::string error;
};

Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();

} // namespace ec
