// One print of a page on an A4 landscape sheet at 300 dpi: the framed page stretched onto the printer
// context, and the sheet made into the PDF that goes to CUPS or the file. Together they are the time
// the child waits under the wait cursor; the target is well under a second.
#include <benchmark/benchmark.h>

#include "bench/pages/bench_pages.h"
#include "platform/null/recording_printers.h"
#include "platform/print.h"
#include "platform/print/pdf_document.h"
#include "print/c_printer.h"
#include "print/print_pic_dib_bottom.h"

namespace {

constexpr platform::print::Paper kA4{21000, 29700, 0, 0, 0, 0};

// A page with the grid's cells painted in a few colours, like a page half coloured.
std::vector<BYTE> ColouredPage() {
    std::vector<BYTE> pixels = bench_pages::GridPage();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != kOutlineIndex && (i / 4000) % 3 == 0) pixels[i] = static_cast<BYTE>(1 + (i / 4000) % 224);
    return pixels;
}

struct Sheet {
    platform::headless::RecordingPrinters printers;
    PRINTDLGA request{};
    HDC hdc = nullptr;
    RECT picture{};
    Sheet() {
        printers.SetPrinters({{{"a4", "A4", true}, kA4}});
        platform::print::SetPrintService(&printers);
        request.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        PrintDlgA(&request);
        hdc = request.hDC;
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(request.hDevMode));
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        ResetDCA(hdc, mode);
        GlobalUnlock(request.hDevMode);
        picture = SizeOnPrinter(GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES), RECT{0, 0, 844, 588});
    }
    ~Sheet() {
        DeleteDC(hdc);
        GlobalFree(request.hDevMode);
        GlobalFree(request.hDevNames);
        platform::print::SetPrintService(nullptr);
    }
};

void BM_RenderPageOntoA4Landscape(benchmark::State& state) {
    LoadPages& pages = LoadPages::Instance();
    bench_pages::Install(pages, ColouredPage());
    Sheet sheet;
    DOCINFOA doc{20, "bench", nullptr, nullptr, 0};
    StartDocA(sheet.hdc, &doc);
    StartPage(sheet.hdc);
    for (auto _ : state) benchmark::DoNotOptimize(PrintPicDibBottom(pages, sheet.hdc, sheet.picture, sheet.picture));
    EndPage(sheet.hdc);
}
BENCHMARK(BM_RenderPageOntoA4Landscape)->Unit(benchmark::kMillisecond);

void BM_WholeSheetToPdf(benchmark::State& state) {
    LoadPages& pages = LoadPages::Instance();
    bench_pages::Install(pages, ColouredPage());
    Sheet sheet;
    DOCINFOA doc{20, "bench", nullptr, nullptr, 0};
    StartDocA(sheet.hdc, &doc);
    StartPage(sheet.hdc);
    PrintPicDibBottom(pages, sheet.hdc, sheet.picture, sheet.picture);
    EndPage(sheet.hdc);
    EndDoc(sheet.hdc);
    const platform::print::Document document = sheet.printers.Documents().at(0);
    std::string pdf;
    for (auto _ : state) benchmark::DoNotOptimize(platform::print::RenderPdf(document, &pdf));
    state.counters["pdf_kB"] = static_cast<double>(pdf.size()) / 1000.0;
}
BENCHMARK(BM_WholeSheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
