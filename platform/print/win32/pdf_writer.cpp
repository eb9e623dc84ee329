// The PDF file on Windows, where there is no cairo: each page one RGB image at the printer's
// resolution on its sheet, run-length encoded (a coloured page is mostly runs of one colour), in the
// smallest PDF that every reader opens. The same sheets and placement as the cairo writer's.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/print/paper.h"
#include "platform/print/pdf_document.h"

namespace platform::print {
namespace {

constexpr double kPointsPerHundredth = 72.0 / 2540.0;
constexpr double kPointsPerPixel = 72.0 / kPrinterDpi;

// PDF's RunLengthDecode: a length byte n < 128 takes the next n + 1 bytes as they are, n > 128
// repeats the next byte 257 - n times, 128 ends the data.
void RunLength(const std::vector<unsigned char>& in, std::string* out) {
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 2) {
            out->push_back(static_cast<char>(257 - run));
            out->push_back(static_cast<char>(in[i]));
            i += run;
            continue;
        }
        std::size_t literal = 1;
        while (i + literal < in.size() && literal < 128 &&
               !(i + literal + 1 < in.size() && in[i + literal] == in[i + literal + 1]))
            ++literal;
        out->push_back(static_cast<char>(literal - 1));
        out->append(reinterpret_cast<const char*>(in.data() + i), literal);
        i += literal;
    }
    out->push_back(static_cast<char>(128));
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// A PDF literal string of the printable ASCII of s.
std::string Literal(const std::string& s) {
    std::string out = "(";
    for (char c : s) {
        if (c < 32 || c > 126) continue;
        if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + ")";
}

// A page of at most 256 colours (a coloured page is) as one palette index per pixel, so its flat
// areas are runs of one byte; false for a page of more colours.
bool Indexed(const core::Surface& page, std::vector<unsigned char>* samples, std::vector<std::uint32_t>* palette) {
    std::unordered_map<std::uint32_t, unsigned char> index;
    samples->clear();
    samples->reserve(page.pixels.size());
    for (std::uint32_t px : page.pixels) {
        const std::uint32_t colour = px & 0xFFFFFF;
        auto it = index.find(colour);
        if (it == index.end()) {
            if (palette->size() == 256) return false;
            it = index.emplace(colour, static_cast<unsigned char>(palette->size())).first;
            palette->push_back(colour);
        }
        samples->push_back(it->second);
    }
    return !palette->empty();
}

}  // namespace

bool RenderPdf(const Document& document, std::string* pdf) {
    pdf->clear();
    if (document.pages.empty()) return false;
    const Paper& paper = document.paper;
    const double across = paper.width * kPointsPerHundredth;
    const double down = paper.length * kPointsPerHundredth;
    const double sheetW = document.landscape ? down : across;
    const double sheetH = document.landscape ? across : down;
    const PrintableArea area = AreaOf(paper, document.landscape);

    std::vector<std::size_t> offsets;  // of objects 1..n
    auto begin = [&](std::size_t number) {
        if (offsets.size() < number) offsets.resize(number);
        offsets[number - 1] = pdf->size();
        *pdf += std::to_string(number) + " 0 obj\n";
    };
    *pdf += "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    const std::size_t pages = document.pages.size();
    begin(1);
    *pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    *pdf += "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [";
    for (std::size_t p = 0; p < pages; ++p) *pdf += std::to_string(4 + 3 * p) + " 0 R ";
    *pdf += "] >>\nendobj\n";
    begin(3);
    *pdf += "<< /Title " + Literal(document.title) + " /Creator (Pintaloo) >>\nendobj\n";
    for (std::size_t p = 0; p < pages; ++p) {
        const core::Surface& page = document.pages[p];
        if (page.width <= 0 || page.height <= 0 ||
            page.pixels.size() < static_cast<std::size_t>(page.width) * page.height)
            return false;
        const std::size_t pageObject = 4 + 3 * p;
        const double w = page.width * kPointsPerPixel;
        const double h = page.height * kPointsPerPixel;
        const double x = area.offsetX * kPointsPerPixel;
        const double y = sheetH - area.offsetY * kPointsPerPixel - h;
        begin(pageObject);
        *pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(sheetW) + " " + Number(sheetH) +
                "] /Resources << /XObject << /Im0 " + std::to_string(pageObject + 2) + " 0 R >> >> /Contents " +
                std::to_string(pageObject + 1) + " 0 R >>\nendobj\n";
        const std::string content =
            "q " + Number(w) + " 0 0 " + Number(h) + " " + Number(x) + " " + Number(y) + " cm /Im0 Do Q\n";
        begin(pageObject + 1);
        *pdf += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n";
        std::string colourSpace = "/DeviceRGB";
        std::vector<unsigned char> samples;
        std::vector<std::uint32_t> palette;
        if (Indexed(page, &samples, &palette)) {
            colourSpace = "[/Indexed /DeviceRGB " + std::to_string(palette.size() - 1) + " <";
            for (std::uint32_t c : palette) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
                colourSpace += hex;
            }
            colourSpace += ">]";
        } else {
            samples.clear();
            samples.reserve(page.pixels.size() * 3);
            for (std::uint32_t px : page.pixels) {
                samples.push_back(static_cast<unsigned char>(px >> 16));
                samples.push_back(static_cast<unsigned char>(px >> 8));
                samples.push_back(static_cast<unsigned char>(px));
            }
        }
        std::string packed;
        RunLength(samples, &packed);
        begin(pageObject + 2);
        // Printer pixels are the finest detail there is: no smoothing when a reader scales them.
        *pdf += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width) + " /Height " +
                std::to_string(page.height) +
                " /ColorSpace " + colourSpace + " /BitsPerComponent 8 /Interpolate false /Filter /RunLengthDecode /Length " +
                std::to_string(packed.size()) + " >>\nstream\n";
        *pdf += packed;
        *pdf += "\nendstream\nendobj\n";
    }
    const std::size_t xref = pdf->size();
    *pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        *pdf += line;
    }
    *pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return true;
}

}  // namespace platform::print
