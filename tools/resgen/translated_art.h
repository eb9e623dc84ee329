// Each language's pictures with text (the title strip, the About picture, the ending picture),
// drawn with the catalogue's translations, checked to fit their boxes and embedded as patches on
// the English pictures ("Titles@de"...).
#pragma once
#include <string>
#include <vector>

#include "tools/resgen/art.h"
#include "tools/resgen/catalogues.h"

namespace resgen {

// False (after a message naming the language, the text and its box) when a translation does not fit
// or a catalogue cannot be read. Writes the contact sheet of every language's strip and About
// picture to contactPng when it is not empty.
bool AddTranslatedPictures(const ArtSources& src, const std::vector<Catalogue>& catalogues,
                           const Backdrops& backdrops, ResourceSet& out, const std::string& contactPng);

}  // namespace resgen
