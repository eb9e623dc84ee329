#include "platform/print/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>

#include "platform/print/paper.h"
#include "platform/print/posix/fd_writes.h"

namespace platform::print {
namespace {

// Paper sides count hundredths of a millimetre, 2540 to the inch, so a side of 21000 becomes about
// 595.3 points.
constexpr double kPointsPerHundredth = 72.0 / 2540.0;
constexpr double kPointsPerPixel = 72.0 / kPrinterDpi;

// Cairo is C code, so an exception must not pass through it; running out of memory becomes a
// status that the surface keeps until RenderPdf asks.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Draws one page's pixels at their place on the sheet; false when cairo refused.
bool DrawPage(cairo_t* cr, const core::Surface& page, const PrintableArea& area) {
    // The page's 0x00RRGGBB rows are what cairo calls RGB24, so cairo reads them where they are.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, page.width);
    // Cairo will read the rows in place, so they must be packed at four bytes a pixel and all be
    // there. The count is widened before multiplying so that it cannot overflow int.
    if (stride != page.width * 4 || page.pixels.size() < static_cast<std::size_t>(page.width) * page.height) {
        return false;
    }
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(page.pixels.data()));
    cairo_surface_t* image = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, page.width, page.height,
                                                                 stride);
    const bool made = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (made) {
        cairo_save(cr);
        // From here one unit is one printer pixel, which is why the area's offsets can be used
        // unconverted.
        cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
        cairo_set_source_surface(cr, image, area.offsetX, area.offsetY);
        // Printer pixels are the finest detail there is; smoothing them only blurs the outline.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
    return made;
}

bool RenderHere(const Document& document, std::string* pdf) {
    pdf->clear();
    const Paper& paper = document.paper;
    const double across = paper.width * kPointsPerHundredth;
    const double down = paper.length * kPointsPerHundredth;
    const PrintableArea area = AreaOf(paper, document.landscape);
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, pdf, document.landscape ? down : across,
                                                                   document.landscape ? across : down);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Pintaloo");
    cairo_t* cr = cairo_create(surface);
    bool drawn = true;
    for (const core::Surface& page : document.pages) {
        drawn = DrawPage(cr, page, area) && drawn;
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !pdf->empty();
    cairo_surface_destroy(surface);
    return ok;
}

bool ReadAll(int fd, std::string* bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        try {
            bytes->append(buffer, static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
}

}  // namespace

// cairo does not survive every failed allocation (short of memory it was seen to crash in
// cairo_show_page), so the document is made in a child process: a crash there is a job that failed,
// and the program goes on. The child has the parent's pages without a copy and ends with _exit, so
// nothing of the parent's (its window, its files) is touched.
bool RenderPdf(const Document& document, std::string* pdf) {
    pdf->clear();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        for (int signal : {SIGHUP, SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
        bool made = false;
        std::string bytes;
        try {
            made = RenderHere(document, &bytes);
        } catch (...) {
        }
        _exit(made && WriteAll(pipeFds[1], bytes) ? 0 : 1);
    }
    close(pipeFds[1]);
    const bool read = ReadAll(pipeFds[0], pdf);
    close(pipeFds[0]);
    if (!read) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool made = read && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !pdf->empty();
    if (!made) {
        pdf->clear();
        pdf->shrink_to_fit();
    }
    return made;
}

}  // namespace platform::print
