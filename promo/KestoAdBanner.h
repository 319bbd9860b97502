// One cross-promotion banner from the maker's catalogue: the same fields as a full-size ad (the
// advertised app, its pictures and where each is cached), kept as a type of its own for the
// banner list.
#pragma once

#include "promo/KestoAd.h"

class KestoAdBanner : public KestoAd {};
