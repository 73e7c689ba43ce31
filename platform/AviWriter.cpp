/*
 * Writes an uncompressed 24-bit AVI movie through a ReplacingFile. Create checks the format and
 * writes the headers with zero counts and sizes. AddFrame appends one '00db' chunk per frame and
 * records its index entry. Finish appends the 'idx1' index, rewrites the headers at offset 0 with
 * the real counts and sizes, and commits. Both header writes come from HeaderBytes and have the
 * same length, because frame offsets are measured from headerSize_. A failed write sets failed_,
 * after which frames are refused and Finish abandons the file.
 */
#include "platform/AviWriter.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/ReplacingFile.h"

namespace {

// The largest file we write: readers of plain AVI files take its 32-bit sizes as signed.
constexpr std::uint64_t kMaxFileBytes = std::numeric_limits<std::int32_t>::max();

// Every frame is uncompressed and so a key frame; the first flag goes into the main header, the
// second into each index entry.
constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAviifKeyFrame = 0x10;
// Sizes of the structures alone, without their chunk headers.
constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kMainHeaderSize = 56;
constexpr std::uint32_t kStreamHeaderSize = 56;
constexpr std::uint32_t kIndexEntrySize = 16;
constexpr std::uint32_t kChunkHeaderSize = 8;  // identifier and size

// Little-endian bytes of the RIFF structures.
class Bytes {
 public:
  // Pushes each character as given: four bytes for a code, and the bare text without a terminator
  // for the stream name.
  Bytes& FourCc(std::string_view code) {
    for (const char c : code) bytes_.push_back(static_cast<std::uint8_t>(c));
    return *this;
  }
  Bytes& U16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& Zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  std::vector<std::uint8_t>& Get() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Chunks are padded to an even size.
std::uint32_t Padded(std::uint32_t size) { return size + (size & 1U); }

// The stream's name as its 'strn' chunk holds it: the text and its terminating zero.
std::uint32_t NameChunkSize(const std::string& name) {
  // For the name "cam" this is 4.
  return static_cast<std::uint32_t>(name.size() + 1);
}

// The 'strl' type plus the 'strh', 'strf' and 'strn' chunks with their headers; for the name
// "cam", 4+8+56+8+40+8+4 = 128.
std::uint32_t StreamListSize(const AviFormat& format) {
  return 4 + kChunkHeaderSize + kStreamHeaderSize + kChunkHeaderSize + kBitmapHeaderSize +
         kChunkHeaderSize + Padded(NameChunkSize(format.streamName));
}

// The 'hdrl' type, the 'avih' chunk and the whole 'strl' list with its own chunk header; 204 for
// the name "cam".
std::uint32_t HeaderListSize(const AviFormat& format) {
  return 4 + kChunkHeaderSize + kMainHeaderSize + kChunkHeaderSize + StreamListSize(format);
}

// Everything before the first frame: the RIFF header, the header list and the head of the 'movi'
// list, with the counts and sizes given.
std::vector<std::uint8_t> HeaderBytes(const AviFormat& format, std::uint32_t frameBytes,
                                      std::uint32_t frames, std::uint32_t riffSize,
                                      std::uint32_t moviSize) {
  const auto width = static_cast<std::uint32_t>(format.width);
  const auto height = static_cast<std::uint32_t>(format.height);
  const auto rate = static_cast<std::uint32_t>(format.framesPerSecond);
  // Computed in 64 bits and clamped below: a 640x480 frame of 921600 bytes at 30 per second gives
  // 27648000.
  const std::uint64_t bytesPerSecond = std::uint64_t{frameBytes} * rate;
  Bytes b;
  b.FourCc("RIFF").U32(riffSize).FourCc("AVI ");
  b.FourCc("LIST").U32(HeaderListSize(format)).FourCc("hdrl");
  b.FourCc("avih").U32(kMainHeaderSize);
  // Create keeps the rate between 1 and 1000000, so the quotient is at least 1 and never a
  // division by zero; 30 gives 33333.
  b.U32(1000000 / rate)  // microseconds per frame
      .U32(static_cast<std::uint32_t>(
          std::min<std::uint64_t>(bytesPerSecond, std::numeric_limits<std::uint32_t>::max())))
      .U32(0)  // padding granularity
      .U32(kAvifHasIndex)
      .U32(frames)
      .U32(0)  // initial frames
      .U32(1)  // streams
      .U32(frameBytes)
      .U32(width)
      .U32(height)
      .Zeros(16);
  b.FourCc("LIST").U32(StreamListSize(format)).FourCc("strl");
  b.FourCc("strh").U32(kStreamHeaderSize);
  b.FourCc("vids")
      .FourCc("DIB ")
      .U32(0)  // flags
      .U16(0)  // priority
      .U16(0)  // language
      .U32(0)  // initial frames
      .U32(1)  // scale
      .U32(rate)
      .U32(0)  // start
      .U32(frames)
      .U32(frameBytes)
      .U32(0xFFFFFFFF)  // quality: the default
      .U32(0)           // sample size: varies, one frame per chunk
      .U16(0)
      .U16(0)
      .U16(static_cast<std::uint16_t>(width))
      .U16(static_cast<std::uint16_t>(height));
  b.FourCc("strf").U32(kBitmapHeaderSize);
  b.U32(kBitmapHeaderSize)
      .U32(width)
      .U32(height)  // positive: rows bottom-up
      .U16(1)       // planes
      .U16(24)      // bits per pixel
      .U32(0)       // BI_RGB: uncompressed
      .U32(frameBytes)
      .Zeros(16);  // resolution and colour counts
  const std::uint32_t nameSize = NameChunkSize(format.streamName);
  // The extra zero is the name's terminator, and one more pads an odd chunk: "cam" gets 1 zero,
  // "ab" gets 2, both giving 4 bytes.
  b.FourCc("strn").U32(nameSize).FourCc(format.streamName).Zeros(Padded(nameSize) - nameSize + 1);
  // The 'movi' type is the last four bytes of the headers, which is what headerSize_ - 4 refers
  // to.
  b.FourCc("LIST").U32(moviSize).FourCc("movi");
  return std::move(b.Get());
}

}  // namespace

std::optional<std::uint32_t> AviWriter::FrameBytes(int width, int height) {
  // The frame rectangle holds the size in 16 bits.
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return std::nullopt;
  // Rows are rounded up to whole 4-byte units: width 3 gives 12 bytes (9 plus 3 padding), and
  // width 640 gives 1920.
  const std::uint64_t row = (std::uint64_t{static_cast<std::uint32_t>(width)} * 24 + 31) / 32 * 4;
  const std::uint64_t bytes = row * static_cast<std::uint32_t>(height);
  if (bytes > kMaxFileBytes) return std::nullopt;
  return static_cast<std::uint32_t>(bytes);
}

std::unique_ptr<AviWriter> AviWriter::Create(const std::filesystem::path& path,
                                             const AviFormat& format) {
  const auto frameBytes = FrameBytes(format.width, format.height);
  if (!frameBytes) return nullptr;
  if (format.framesPerSecond <= 0 || format.framesPerSecond > 1000000) return nullptr;
  std::error_code error;
  std::unique_ptr<ReplacingFile> file = ReplacingFile::Create(path, error);
  if (!file) return nullptr;
  std::unique_ptr<AviWriter> writer(new AviWriter(std::move(file), format, *frameBytes));
  // Create gives no reason for its failures: every failure returns nullptr.
  if (!writer->WriteHeaders()) return nullptr;  // the file's destructor removes it
  return writer;
}

AviWriter::AviWriter(std::unique_ptr<ReplacingFile> file, const AviFormat& format,
                     std::uint32_t frameBytes)
    : file_(std::move(file)), format_(format), frameBytes_(frameBytes) {}

AviWriter::~AviWriter() = default;

bool AviWriter::WriteHeaders() {
  const std::vector<std::uint8_t> headers = HeaderBytes(format_, frameBytes_, 0, 0, 0);
  headerSize_ = headers.size();
  return Write(headers);
}

bool AviWriter::AddFrame(const CanvasImage& image) {
  if (!file_ || failed_) return false;
  if (image.Width() != format_.width || image.Height() != format_.height) return false;
  // Reserves room for the 'idx1' header and one entry per frame, including this one, so Finish
  // cannot push the file past kMaxFileBytes.
  const std::uint64_t grown = written_ + kChunkHeaderSize + frameBytes_ + kChunkHeaderSize +
                              std::uint64_t{kIndexEntrySize} * (index_.size() + 1);
  if (grown > kMaxFileBytes) return false;

  Bytes chunk;
  chunk.FourCc("00db").U32(frameBytes_);
  std::vector<std::uint8_t>& bytes = chunk.Get();
  bytes.reserve(kChunkHeaderSize + frameBytes_);
  // frameBytes_ is the padded row times the height, so this division gives the padded row exactly.
  const std::size_t rowBytes = frameBytes_ / static_cast<std::uint32_t>(format_.height);
  // The image rows run top-down, while a positive height in the bitmap header makes AVI rows run
  // bottom-up.
  for (int y = format_.height - 1; y >= 0; --y) {  // bottom-up
    const std::uint32_t* row =
        image.Bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(format_.width);
    const std::size_t start = bytes.size();
    for (int x = 0; x < format_.width; ++x) {
      const std::uint32_t pixel = row[x];  // 0xFFRRGGBB
      // The low byte comes first, so each pixel is stored as blue, green, red; the top byte is
      // dropped.
      bytes.push_back(static_cast<std::uint8_t>(pixel));
      bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
      bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
    }
    // Zero-pads the row to the 4-byte stride.
    bytes.resize(start + rowBytes, 0);
  }
  // Offsets count from the 'movi' list type, which the headers end with.
  const IndexEntry entry{static_cast<std::uint32_t>(written_ - (headerSize_ - 4)), frameBytes_};
  if (!Write(bytes)) return false;
  index_.push_back(entry);
  return true;
}

bool AviWriter::Finish() {
  if (!file_) return false;
  const std::uint64_t moviEnd = written_;
  // riffSize excludes only 'RIFF' and its size field. moviSize runs from the 'movi' type to the
  // end of the last frame, measured by moviEnd before the index is appended. After a failure
  // nothing more is written.
  const bool complete = !failed_ && WriteIndex() &&
                        PatchHeaders(static_cast<std::uint32_t>(written_ - kChunkHeaderSize),
                                     static_cast<std::uint32_t>(moviEnd - headerSize_ + 4));
  // Dropping the file without Commit abandons it: its temporary file goes, the name keeps its
  // older movie.
  const std::unique_ptr<ReplacingFile> file = std::move(file_);
  // Commit runs only when everything before it succeeded; it returns an error code, empty on
  // success. With file_ moved out, later Finish and AddFrame calls return false.
  return complete && !file->Commit();
}

bool AviWriter::WriteIndex() {
  Bytes b;
  b.FourCc("idx1").U32(static_cast<std::uint32_t>(kIndexEntrySize * index_.size()));
  for (const IndexEntry& entry : index_) {
    b.FourCc("00db").U32(kAviifKeyFrame).U32(entry.offset).U32(entry.size);
  }
  return Write(b.Get());
}

bool AviWriter::PatchHeaders(std::uint32_t riffSize, std::uint32_t moviSize) {
  const auto frames = static_cast<std::uint32_t>(index_.size());
  const std::vector<std::uint8_t> headers =
      HeaderBytes(format_, frameBytes_, frames, riffSize, moviSize);
  // WriteAt returns an error code, empty on success; rewriting at offset 0 keeps the frames and
  // the index that follow.
  return !file_->WriteAt(0, headers.data(), headers.size());
}

bool AviWriter::Write(const std::vector<std::uint8_t>& bytes) {
  // A non-empty error code means failure; failed_ then stays set, so later frames are refused and
  // Finish does not commit.
  if (file_->Append(bytes.data(), bytes.size())) {
    failed_ = true;
    return false;
  }
  written_ += bytes.size();
  return true;
}
