// The Windows Imaging Component reads the picture (PNG, JPEG, BMP, GIF, TIFF and what else the
// system has a codec for) and converts it to 8-bit BGRA.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/pintaloo-page/picture_decoder.h"

namespace {

// Releases the interface at the end of the scope.
template <typename T>
class Com {
public:
    Com() = default;
    // Each object owns one reference; a copy would release the same one twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    // For a creating call to store its new interface in. Use it on an empty object only, as a
    // pointer already held would be overwritten without its Release.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

std::wstring Wide(const std::string& utf8) {
    // The flag makes malformed UTF-8 fail with 0 instead of being replaced, which is what selects
    // the fallback. The length -1 counts the closing null as well, so "a.png" gives 6 and the
    // resize below cuts it to 5.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
    if (n <= 0) {
        // Not UTF-8: the system's code page, as the narrow calls read it.
        const int m = MultiByteToWideChar(CP_ACP, 0, utf8.c_str(), -1, nullptr, 0);
        // At least one character, so the resize below cannot go under zero when this conversion
        // fails too; the result is then an empty path.
        std::wstring wide(static_cast<std::size_t>(std::max(m, 1)), L'\0');
        MultiByteToWideChar(CP_ACP, 0, utf8.c_str(), -1, wide.data(), m);
        wide.resize(wide.size() - 1);
        return wide;
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

// The size a PNG, BMP, GIF or JPEG file gives in its header, read before any decoder sees the file:
// some decoders decode the whole picture as they open it. False for other files and short ones.
bool SizeFromHeader(const std::wstring& path, long long& width, long long& height) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> head(256 * 1024);  // a JPEG's size may come after its metadata
    DWORD got = 0;
    const bool read = ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &got, nullptr) != 0;
    CloseHandle(file);
    if (!read) return false;
    // Cut to the bytes really read, so head.size() bounds the JPEG walk below.
    head.resize(got);
    // These readers check no bounds; each use below is covered by a length test. The bytes 0x01
    // 0x2C read as big16 give 300.
    const auto big16 = [&](std::size_t at) { return (long long)head[at] << 8 | head[at + 1]; };
    const auto big32 = [&](std::size_t at) { return big16(at) << 16 | big16(at + 2); };
    const auto little16 = [&](std::size_t at) { return (long long)head[at + 1] << 8 | head[at]; };
    const auto little32 = [&](std::size_t at) { return little16(at + 2) << 16 | little16(at); };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature, the first chunk's length and type, and the two sizes at 16
    // and 20.
    if (got >= 24 && std::equal(kPng, kPng + 8, head.begin())) {
        width = big32(16);
        height = big32(20);
        return true;
    }
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        // The info header follows the 14-byte file header and begins with its own size: 12 means
        // the old form with 16-bit sizes, others hold signed 32-bit ones, the last ending at byte
        // 26.
        const long long size = little32(14);
        width = size == 12 ? little16(18) : static_cast<std::int32_t>(little32(18));
        height = size == 12 ? little16(20) : static_cast<std::int32_t>(little32(22));
        if (width < 0) width = -width;
        // A negative height only marks rows stored from the top down; its magnitude is the size.
        if (height < 0) height = -height;
        return true;
    }
    if (got >= 10 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F') {
        // This is the size of the whole GIF screen; Decode measures the frame itself later.
        width = little16(6);
        height = little16(8);
        return true;
    }
    if (got >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
        // at stands on a marker's 0xFF, starting after the two opening bytes. The bound keeps the
        // farthest read, at + 8, inside the data.
        for (std::size_t at = 2; at + 9 < head.size();) {
            if (head[at] != 0xFF) return false;
            const unsigned char marker = head[at + 1];
            if (marker == 0xFF) {
                ++at;  // fill byte
                continue;
            }
            // Markers C0 to CF open a frame header, except C4, C8 and CC. After the marker come
            // two bytes of length and one of precision, so the height is at + 5 and the width at +
            // 7.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                height = big16(at + 5);
                width = big16(at + 7);
                return true;
            }
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to 20. Even a length of 0 moves on by 2, so the walk ends.
            at += 2 + static_cast<std::size_t>(big16(at + 2));
        }
    }
    return false;
}

// The common causes get plain words; other failures name the step and the code.
std::string Failure(const char* what, HRESULT result) {
    char text[160];
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND || result == WINCODEC_ERR_UNKNOWNIMAGEFORMAT)
        return "not a picture Windows can read (use a PNG, JPEG or BMP file)";
    if (result == E_OUTOFMEMORY) return "cannot be read: out of memory";
    std::snprintf(text, sizeof text, "cannot be read: %s failed (error 0x%08lX)", what, static_cast<unsigned long>(result));
    return text;
}

bool Decode(IWICImagingFactory* factory, const std::string& path, long long mostPixels, GreyPicture& picture,
            std::string& error) {
    const std::wstring wide = Wide(path);
    long long headerWidth = 0;
    long long headerHeight = 0;
    // A size that cannot be found here is no error: the decoder gets the file, and its own size is
    // tested below.
    if (SizeFromHeader(wide, headerWidth, headerHeight) && headerWidth * headerHeight > mostPixels) {
        error = TooLargeText(static_cast<int>(headerWidth), static_cast<int>(headerHeight), mostPixels);
        return false;
    }
    Com<IWICBitmapDecoder> decoder;
    HRESULT result = factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (FAILED(result)) {
        error = Failure("opening the picture", result);
        return false;
    }
    Com<IWICBitmapFrameDecode> frame;
    // Frame 0 only, so an animation or a file of several pages gives its first picture.
    if (FAILED(result = decoder->GetFrame(0, frame.Out()))) {
        error = Failure("reading the first picture", result);
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    if (FAILED(result = frame->GetSize(&width, &height)) || width == 0 || height == 0) {
        // A size of zero can come with a success code, so E_FAIL is reported in its place.
        error = Failure("reading the size", FAILED(result) ? result : E_FAIL);
        return false;
    }
    // Tested again for formats SizeFromHeader does not read, such as TIFF, and for frames that
    // differ from the header.
    if (static_cast<long long>(width) * height > mostPixels) {
        error = TooLargeText(static_cast<int>(width), static_cast<int>(height), mostPixels);
        return false;
    }
    // One fixed layout, whatever the file holds, lets the loop below read four bytes for every
    // pixel.
    Com<IWICFormatConverter> converter;
    if (FAILED(result = factory->CreateFormatConverter(converter.Out())) ||
        FAILED(result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                              nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        error = Failure("converting the picture", result);
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.levels.assign(static_cast<std::size_t>(width) * height, 255);
    // A few megabytes of rows at a time, not the whole picture at four bytes a pixel.
    const UINT stride = width * 4;
    // 4 MB divided by the row size: a width of 1000 gives 4194304 / 4000 = 1048 rows. At least
    // one, or a very wide picture would give 0 and the loop would never advance.
    const UINT rows = std::max<UINT>(1, (4u << 20) / stride);
    std::vector<BYTE> band(static_cast<std::size_t>(stride) * std::min(rows, height));
    for (UINT top = 0; top < height; top += rows) {
        // The last band may be shorter: 2500 rows in bands of 1048 start at 0, 1048 and 2096,
        // leaving 404.
        const UINT count = std::min(rows, height - top);
        const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(count)};
        if (FAILED(result = converter->CopyPixels(&rect, stride, stride * count, band.data()))) {
            error = Failure("decoding the picture", result);
            return false;
        }
        for (UINT y = 0; y < count; ++y)
            for (UINT x = 0; x < width; ++x) {
                // The bytes are blue, green, red, alpha, so they are passed on in the order 2, 1,
                // 0, 3.
                const BYTE* p = band.data() + static_cast<std::size_t>(y) * stride + x * 4;
                picture.levels[static_cast<std::size_t>(top + y) * width + x] = GreyOverWhite(p[2], p[1], p[0], p[3]);
            }
    }
    return true;
}

}  // namespace

bool DecodePictureGrey(const std::string& path, long long mostPixels, GreyPicture& picture, std::string& error) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // RPC_E_CHANGED_MODE means the thread already runs COM in another mode, which still serves
    // here, so the work goes on.
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) {
        error = Failure("starting COM", init);
        return false;
    }
    bool decoded = false;
    {
        // The inner scope releases the factory before CoUninitialize below; a release after it
        // could call into an unloaded library.
        Com<IWICImagingFactory> factory;
        const HRESULT made = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
        if (FAILED(made))
            error = Failure("starting the Windows Imaging Component", made);
        else
            decoded = Decode(factory.Get(), path, mostPixels, picture, error);
    }
    // Each successful start, even S_FALSE for a thread already started, needs its own
    // CoUninitialize; the changed-mode case took no count and must not give one back.
    if (SUCCEEDED(init)) CoUninitialize();
    return decoded;
}
