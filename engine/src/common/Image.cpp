// Image.cpp — PNG decoding through libpng and the table of live texture images.
//
// Decoding reads one regular file into straight-alpha RGBA8, converting as libpng's own RGBA
// reader does. A file can make the decoder allocate only what its data can fill: no side of an
// image may pass largestImageSide, the RGBA it expands to must be small enough for the bytes of
// its image data chunks to inflate to, the caller's check must accept its size, chunks that do
// not change the pixels are skipped unread, and libpng holds at most largestChunkData for any
// one chunk. Every failure (a file that cannot be opened or is not a regular file, is not a PNG,
// is cut short, describes an image too large to hold, or a failed allocation) throws one
// std::runtime_error whose message is a single line: the path, a colon and the reason. Main
// thread only, like the table.
#include "common/Image.hpp"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvo::detail {

namespace {

constexpr std::size_t bytesPerPixel = 4;
constexpr std::uint64_t signatureBytes = 8;
constexpr std::size_t chunkHeaderBytes = 8; // length and type
constexpr std::uint64_t chunkCrcBytes = 4;
constexpr std::size_t scanBlockBytes = std::size_t{1} << 16;
// Deflate codes a run of at most 258 bytes in no fewer than two bits.
constexpr std::uint64_t largestInflation = 1032;
// Far above any colour profile or palette a sprite carries.
constexpr png_alloc_size_t largestChunkData = png_alloc_size_t{1} << 20;
constexpr std::size_t messageCapacity = 128;

// The chunks that change how the pixels decode; every other ancillary chunk is skipped.
constexpr png_byte pixelChunks[] = {
    'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'g', 'A', 'M', 'A', '\0',
    'i', 'C', 'C', 'P', '\0', 's', 'B', 'I', 'T', '\0', 's', 'R', 'G', 'B', '\0',
};
constexpr int pixelChunkCount = sizeof pixelChunks / 5;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view reason);

// A FIFO or a device would block the read or never end; only a regular file is opened.
File openRegularFile(const std::filesystem::path& path, std::uint64_t& size) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        fail(path, std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        fail(path, "not a regular file");
    }
    File file(::fdopen(descriptor, "rb"));
    if (file == nullptr) {
        ::close(descriptor);
        fail(path, std::string("cannot open: ") + std::strerror(errno));
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

// Owns libpng's decoding state for one read, released on every path out. libpng reports an
// error by jumping back to the stage that called it, with the message kept here.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[messageCapacity] = {};

    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    static void onError(png_structp png, png_const_charp text) {
        auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
        std::snprintf(reader->message, sizeof reader->message, "%s", text);
        png_longjmp(png, 1);
    }
    // A warning leaves the image readable; the decoder stays silent about it.
    static void onWarning(png_structp, png_const_charp) {}
};

void limitAllocations(png_structp png) {
    png_set_user_limits(png, largestImageSide, largestImageSide);
    png_set_chunk_malloc_max(png, largestChunkData);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, pixelChunks, pixelChunkCount);
    png_set_benign_errors(png, 1);
}

// The stages run libpng between a jump target and its return; nothing in their frames needs
// destroying, since an error leaves them by the jump.
bool readHeader(PngReader& reader, std::FILE* file) {
    if (setjmp(png_jmpbuf(reader.png)) != 0) {
        return false;
    }
    png_init_io(reader.png, file);
    png_read_info(reader.png, reader.info);
    return true;
}

// The conversions of libpng's own RGBA reader, in its order: palettes and low depths expanded,
// grey widened to colour, 16-bit samples taken as linear light and scaled to 8 bits, an opaque
// alpha added where the file has none, and the output in sRGB.
void requestRgba8(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    const bool sixteenBits = png_get_bit_depth(png, info) == 16;
    int transparentEntries = 0;
    png_get_tRNS(png, info, nullptr, &transparentEntries, nullptr);
    png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteenBits ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (sixteenBits) {
        png_set_scale_16(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && transparentEntries == 0) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * bytesPerPixel) {
        png_error(png, "cannot convert the pixels to 8-bit RGBA");
    }
}

bool readPixels(PngReader& reader, png_bytepp rows) {
    if (setjmp(png_jmpbuf(reader.png)) != 0) {
        return false;
    }
    requestRgba8(reader.png, reader.info);
    png_read_image(reader.png, rows);
    return true;
}

// libpng reports a short read only as "Read Error"; the stream knows whether the file ended
// early or could not be read at all.
std::string failureReason(const PngReader& reader, std::FILE* file, int readErrno) {
    if (std::feof(file) != 0) {
        return "the file ends early (truncated or empty)";
    }
    if (std::ferror(file) != 0) {
        return std::string("cannot read: ") + std::strerror(readErrno);
    }
    return reader.message[0] != '\0' ? reader.message : "not a readable PNG file";
}

std::string sizeText(png_uint_32 width, png_uint_32 height) {
    return std::to_string(width) + " by " + std::to_string(height) + " pixels";
}

// libpng has stored the declared size by the time it refuses it for the limits.
void refuseOversizedHeader(const std::filesystem::path& path, const PngReader& reader) {
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (width > largestImageSide || height > largestImageSide) {
        fail(path, "image too large (" + sizeText(width, height) + "; a texture holds at most " +
                       sizeText(largestImageSide, largestImageSide) + ")");
    }
}

std::uint64_t bigEndian32(const unsigned char* bytes) {
    return std::uint64_t{bytes[0]} << 24 | std::uint64_t{bytes[1]} << 16 | std::uint64_t{bytes[2]} << 8 | bytes[3];
}

// Reads a file at any offset, a block at a time, without moving the stream libpng reads from.
class BlockReader {
public:
    explicit BlockReader(std::FILE* file) : descriptor_(fileno(file)), block_(scanBlockBytes) {}

    // The count bytes at the offset, or nullptr when the file ends before them.
    const unsigned char* read(std::uint64_t offset, std::size_t count) {
        if (offset < start_ || offset + count > start_ + size_) {
            const ssize_t got = ::pread(descriptor_, block_.data(), block_.size(), static_cast<off_t>(offset));
            start_ = offset;
            size_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        return size_ >= count ? block_.data() + (offset - start_) : nullptr;
    }

private:
    int descriptor_;
    std::vector<unsigned char> block_;
    std::uint64_t start_ = 0;
    std::size_t size_ = 0;
};

// The bytes of the file's image data chunks, the only ones that inflate to pixels; a chunk cut
// short counts what the file holds of it.
std::uint64_t imageDataBytes(std::FILE* file, std::uint64_t fileSize) {
    BlockReader reader(file);
    std::uint64_t total = 0;
    std::uint64_t at = signatureBytes;
    while (const unsigned char* header = reader.read(at, chunkHeaderBytes)) {
        const std::uint64_t length = bigEndian32(header);
        const std::string_view type(reinterpret_cast<const char*>(header) + 4, 4);
        at += chunkHeaderBytes;
        if (type == "IDAT") {
            total += std::min(length, fileSize - std::min(at, fileSize));
        } else if (type == "IEND") {
            break;
        }
        at += length + chunkCrcBytes;
    }
    return total;
}

// Refuses an image whose RGBA could not come out of this little image data, before any pixel
// memory is taken for it.
void refuseMorePixelsThanTheData(const std::filesystem::path& path, const PngReader& reader, std::FILE* file,
                                 std::uint64_t fileSize) {
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    const std::uint64_t dataBytes = imageDataBytes(file, fileSize);
    if (std::uint64_t{width} * height * bytesPerPixel > largestInflation * dataBytes) {
        fail(path, "too little image data for " + sizeText(width, height) + " (" + std::to_string(dataBytes) +
                       " bytes)");
    }
}

void refuseWhatTheCheckRefuses(const std::filesystem::path& path, const PngReader& reader, const SizeCheck& check) {
    if (!check) {
        return;
    }
    const std::string refusal = check(static_cast<int>(png_get_image_width(reader.png, reader.info)),
                                      static_cast<int>(png_get_image_height(reader.png, reader.info)));
    if (!refusal.empty()) {
        fail(path, refusal);
    }
}

Image allocatePixels(const std::filesystem::path& path, png_uint_32 width, png_uint_32 height,
                     std::vector<png_bytep>& rows) {
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.source = path;
    try {
        image.rgba.resize(static_cast<std::size_t>(width) * height * bytesPerPixel);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        fail(path, "not enough memory for " + sizeText(width, height));
    }
    for (png_uint_32 row = 0; row < height; ++row) {
        rows[row] = image.rgba.data() + static_cast<std::size_t>(row) * width * bytesPerPixel;
    }
    return image;
}

// A path or a library message may hold line breaks; the error stays one line regardless.
std::string singleLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view reason) {
    throw std::runtime_error(singleLine(path.string() + ": " + std::string(reason)));
}

} // namespace

Image decodePng(const std::filesystem::path& path, const SizeCheck& check) {
    std::uint64_t fileSize = 0;
    const File file = openRegularFile(path, fileSize);
    PngReader reader;
    if (reader.png == nullptr || reader.info == nullptr) {
        fail(path, "not enough memory to decode");
    }
    limitAllocations(reader.png);
    if (!readHeader(reader, file.get())) {
        const int readErrno = errno;
        refuseOversizedHeader(path, reader);
        fail(path, failureReason(reader, file.get(), readErrno));
    }
    refuseMorePixelsThanTheData(path, reader, file.get(), fileSize);
    refuseWhatTheCheckRefuses(path, reader, check);
    std::vector<png_bytep> rows;
    Image image = allocatePixels(path, png_get_image_width(reader.png, reader.info),
                                 png_get_image_height(reader.png, reader.info), rows);
    if (!readPixels(reader, rows.data())) {
        fail(path, failureReason(reader, file.get(), errno));
    }
    return image;
}

ImageTable& ImageTable::instance() {
    static ImageTable table;
    return table;
}

std::uint32_t ImageTable::add(Image image) {
    if (images_.empty()) {
        images_.emplace_back(); // handle 0 means "no image"
    }
    std::uint32_t handle;
    if (!freeHandles_.empty()) {
        handle = freeHandles_.back();
        freeHandles_.pop_back();
        images_[handle] = std::move(image);
    } else {
        handle = static_cast<std::uint32_t>(images_.size());
        images_.push_back(std::move(image));
    }
    ++live_;
    ++generation_;
    return handle;
}

void ImageTable::remove(std::uint32_t handle) {
    if (handle == 0 || handle >= images_.size() || images_[handle].width == 0) {
        return;
    }
    images_[handle] = Image{};
    freeHandles_.push_back(handle);
    --live_;
    ++generation_;
}

const Image* ImageTable::find(std::uint32_t handle) const {
    if (handle == 0 || handle >= images_.size() || images_[handle].width == 0) {
        return nullptr;
    }
    return &images_[handle];
}

std::uint32_t ImageTable::liveCount() const {
    return live_;
}

std::uint32_t ImageTable::handleBound() const {
    return static_cast<std::uint32_t>(images_.size());
}

std::uint64_t ImageTable::generation() const {
    return generation_;
}

} // namespace kelvo::detail
