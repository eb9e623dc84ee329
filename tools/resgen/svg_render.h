// Renders SVG documents into pictures with librsvg and cairo.
#pragma once
#include <optional>
#include <string>

#include "tools/resgen/image.h"

namespace resgen {

// Renders the document into a width x height picture (the document's viewport scaled to fit) over a
// transparent background. Empty on any library failure, after a message on stderr.
std::optional<Image> RenderSvg(const std::string& svgText, int width, int height, const std::string& what);

std::optional<std::string> ReadText(const std::string& path);

// Replaces every "{{key}}" in text.
std::string Substitute(std::string text, const std::string& key, const std::string& value);

// The text with &, < and > written as XML entities, to stand inside an element.
std::string EscapeXml(const std::string& text);

// Composites over: src onto dst, both straight alpha.
void BlendOver(Image& dst, const Image& src, int x = 0, int y = 0);

}  // namespace resgen
