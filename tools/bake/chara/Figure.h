// The one drawing function behind every person of the game: a chibi figure built from a Look
// (who it is) and a Pose (how this picture shows them). Figure space: the head's centre at the
// origin, the head about 100 units wide, y down; a standing figure reaches from about -65 (top of
// the hair) to 168 (soles). Callers translate and scale the canvas to place it.
#pragma once

#include "tools/bake/chara/Look.h"
#include "tools/bake/chara/Pen.h"

namespace bake::chara {

void drawFigure(const Pen& pen, const Look& look, const Pose& pose);

// The same figure as one flat dark shape (the veiled "secret" pictures).
void drawSilhouette(const Pen& pen, const Look& look, const Pose& pose, Rgb color, double alpha = 1.0);

// Props on their own, the handle or grip at the origin (also used by the shop and talk pictures).
void drawProp(const Pen& pen, Prop prop, const Look& look, bool raised = false);

}  // namespace bake::chara
