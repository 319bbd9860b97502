// The story player. For now it carries the episode titles, by episode index; the player itself is
// built with the records.
#pragma once

class ScenarioLayer {
 public:
  // Titles of the 24 story episodes.
  static const char* const SCENARIO_TITLE[24];
};
