/*
 * Turns a list of BMP files and an optional PCM WAV into one AVI file. Write decodes the bitmaps
 * once to check them, then decodes them again one at a time, compresses them if asked and hands
 * them to TAviFileBuilder, with the sound interleaved frame by frame. The builder writes through
 * TRiffFile, which leaves size fields at zero and patches them when a chunk or list is closed, so
 * inner lists must be closed before outer ones. Two kinds of failure are kept apart: the checks
 * throw EAviError to the caller, while TAviSaveFailure stays inside this code and becomes the text
 * Write returns.
 */
#include "export/avi_writer.h"

#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "runtime/format.h"
#include "runtime/replace_file.h"
#include "runtime/translation.h"

namespace vrk::exports {

namespace fs = std::filesystem;

namespace {

std::string AviText(const char* text) { return runtime::TranslateUiText(text); }

// The top byte is widened to unsigned before its shift, because as an int a value of 0x80 or more
// shifted by 24 would run into the sign bit. Reading byte by byte makes the host's byte order and
// the alignment of p irrelevant.
std::uint32_t ReadU32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::int32_t ReadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadU32(p)); }

// A file that cannot be opened gives the same empty vector as an empty file. The callers' minimum
// lengths (12 bytes for a WAV, 54 for a BMP) reject both.
std::vector<std::uint8_t> ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Failures of the save pass: their text is the one Write returns.
struct TAviSaveFailure {
  std::string Reason;
};

// The array of five chars admits a four-letter literal plus its terminator; other lengths do not
// compile. The first letter lands in the lowest byte, which U32 writes first, so the letters
// appear in the file in reading order.
constexpr std::uint32_t Fourcc(const char (&s)[5]) {
  return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
         std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

constexpr std::uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr int kSuperIndexEntries = 256;    // OpenDML parts a stream may span

// The PCM audio of a WAV file.
struct TWaveAudio {
  std::array<std::uint8_t, 16> Format{};  // WAVEFORMAT + wBitsPerSample
  // Both this and BlockAlign are above zero once ReadWave returns. BlockAlign is used as a
  // divisor, and BytesPerSecond turns frame times into byte positions.
  std::uint32_t BytesPerSecond = 0;
  std::uint16_t BlockAlign = 0;
  std::vector<std::uint8_t> Data;
};

// Walks the RIFF chunks in file order, takes 'fmt ' and 'data', steps over the rest and throws
// unless both were found. They may come in either order, because trimming to whole blocks waits
// until the walk is over. If one kind occurs twice, the later one wins.
TWaveAudio ReadWave(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    throw EAviError(AviText("A disk error occurred while opening the audio file."));
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  const std::string corrupt =
      AviText("The file could not be read, indicating a corrupt file or an unrecognized format.");
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw EAviError(corrupt);
  TWaveAudio audio;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = ReadU32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, and an
    // oversized chunk is refused before anything is copied.
    if (size > bytes.size() - body) throw EAviError(corrupt);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      // Only plain PCM is copied as it is.
      if (size < 16 || ReadU16(&bytes[body]) != 1) throw EAviError(corrupt);
      std::copy_n(&bytes[body], 16, audio.Format.begin());
      audio.BytesPerSecond = ReadU32(&bytes[body + 8]);
      audio.BlockAlign = ReadU16(&bytes[body + 12]);
      // A zero block size or byte rate counts as no format, so the walk ends in the corrupt-file
      // error and not in a division by zero below.
      haveFormat = audio.BlockAlign > 0 && audio.BytesPerSecond > 0;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      audio.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                        bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      haveData = true;
    }
    // RIFF pads an odd chunk with one byte that its size leaves out: a chunk at 36 with size 5 has
    // its body at 44 and the next header at 50.
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) throw EAviError(corrupt);
  // Cuts off a partial last block: 10 bytes with a BlockAlign of 4 become 8.
  audio.Data.resize(audio.Data.size() / audio.BlockAlign * audio.BlockAlign);
  return audio;
}

// ---- Motion JPEG ----

struct TJpegFailure {
  // Must stay the first member: libjpeg hands back a pointer to this part, and JpegFailed casts it
  // to the whole struct.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. The jump
// leads back to the setjmp in CompressJpeg, which throws from there, so no C++ exception has to
// unwind through libjpeg's C frames.
void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<TJpegFailure*>(info->err)->Jump, 1); }

std::vector<std::uint8_t> CompressJpeg(const TBitmapFrame& frame, int quality) {
  const int rowBytes = TBitmapFrame::RowBytes(frame.Width);
  // Built before setjmp, so a jump back skips no destructor and the throw that follows still
  // releases it.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.Width) * 3);
  jpeg_compress_struct info{};
  TJpegFailure failure{};
  info.err = jpeg_std_error(&failure.Manager);
  failure.Manager.error_exit = JpegFailed;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Has to run before the first libjpeg call that can fail, since JpegFailed needs a filled Jump.
  // It returns 0 now and 1 when JpegFailed jumps back.
  if (setjmp(failure.Jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw TAviSaveFailure{AviText("Error in compressor!")};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(frame.Width);
  info.image_height = static_cast<JDIMENSION>(frame.Height);
  info.input_components = 3;
  // jpeg_set_defaults derives its settings from in_color_space, so this comes before it. Quality
  // and sampling factors come after it, as it would overwrite them.
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // A quality outside 1 to 100 is clamped, not refused. TRUE limits the quantiser values to what
  // baseline JPEG allows.
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  // Full colour resolution: plots are thin coloured lines and sharp bands,
  // which halved chroma would smear.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. With a height of 3,
  // scanlines 0, 1 and 2 read the stored rows 2, 1 and 0.
  while (info.next_scanline < info.image_height) {
    // Bottom-up BGR rows to top-down RGB.
    const std::uint8_t* row =
        frame.Pixels.data() +
        static_cast<std::size_t>(frame.Height - 1 - static_cast<int>(info.next_scanline)) * rowBytes;
    for (int x = 0; x < frame.Width; ++x) {
      rgb[3 * x] = row[3 * x + 2];
      rgb[3 * x + 1] = row[3 * x + 1];
      rgb[3 * x + 2] = row[3 * x];
    }
    JSAMPROW rows[1] = {rgb.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The final buffer and size are set by jpeg_finish_compress, so the copy has to follow it.
  // libjpeg allocated the memory with malloc, hence free and not delete.
  std::vector<std::uint8_t> result(buffer, buffer + size);
  std::free(buffer);
  return result;
}

// ---- RIFF output ----

class TRiffFile {
 public:
  explicit TRiffFile(const fs::path& file) : FOut(file, std::ios::binary | std::ios::trunc) {
    if (!FOut) throw TAviSaveFailure{AviText("Error opening files!")};
  }
  std::uint64_t Position() { return static_cast<std::uint64_t>(FOut.tellp()); }
  void U8(std::uint8_t v) { Bytes(&v, 1); }
  void U16(std::uint16_t v) {
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    Bytes(b, 2);
  }
  void U32(std::uint32_t v) {
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void U64(std::uint64_t v) {
    U32(std::uint32_t(v));
    U32(std::uint32_t(v >> 32));
  }
  void Zeros(std::size_t n) {
    static const std::uint8_t zero[64] = {};
    while (n > 0) {
      const std::size_t part = std::min<std::size_t>(n, sizeof zero);
      Bytes(zero, part);
      n -= part;
    }
  }
  // The other writing methods end up here, so a full disk surfaces as a TAviSaveFailure. The
  // stream is buffered, so an error may show up later than the write that caused it, which is why
  // Finish checks again.
  void Bytes(const void* data, std::size_t n) {
    FOut.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    if (!FOut) throw TAviSaveFailure{AviText("Error writing files!")};
  }
  // Opens a LIST or RIFF: returns the position of its size field.
  std::uint64_t OpenList(std::uint32_t kind, std::uint32_t type) {
    // The size field lies before the type, so the type counts towards the list's size when Close
    // computes it.
    U32(kind);
    const std::uint64_t at = Position();
    U32(0);
    U32(type);
    return at;
  }
  std::uint64_t OpenChunk(std::uint32_t id) {
    U32(id);
    const std::uint64_t at = Position();
    U32(0);
    return at;
  }
  // Closes what opened at "sizeAt": writes its size, pads to an even size.
  void Close(std::uint64_t sizeAt) {
    // The end is taken before the pad byte, so the size leaves the pad out while the position
    // stays even: with sizeAt 100 and end 109 the size is 5, and the pad moves the position to
    // 110.
    const std::uint64_t end = Position();
    const std::uint64_t size = end - sizeAt - 4;
    if (size & 1) U8(0);
    PatchU32(sizeAt, static_cast<std::uint32_t>(size));
  }
  void PatchU32(std::uint64_t at, std::uint32_t value) {
    // The file is otherwise written strictly forwards. Without the way back, the next write would
    // land on top of what follows the patched field.
    const std::uint64_t back = Position();
    FOut.seekp(static_cast<std::streamoff>(at));
    U32(value);
    FOut.seekp(static_cast<std::streamoff>(back));
  }
  void PatchU64(std::uint64_t at, std::uint64_t value) {
    PatchU32(at, std::uint32_t(value));
    PatchU32(at + 4, std::uint32_t(value >> 32));
  }
  // Closing writes out what is still buffered, so its outcome has to be known before the file may
  // replace the target.
  void Finish() {
    FOut.flush();
    FOut.close();
    if (FOut.fail()) throw TAviSaveFailure{AviText("Error writing files!")};
  }

 private:
  std::ofstream FOut;
};

struct TIndexEntry {
  std::uint64_t Offset;  // of the chunk's data
  std::uint32_t Size;
};

// SuperIndexAt and SuperEntries last for the whole file, while PartEntries and PartDuration are
// emptied by WriteStandardIndex at the end of a part.
struct TStreamState {
  std::uint32_t ChunkId = 0;
  std::uint64_t SuperIndexAt = 0;        // of the 'indx' entry count
  std::vector<TIndexEntry> PartEntries;  // of the open RIFF part
  // Counted in the stream's own unit: one per video frame, one per block of sound.
  std::uint32_t PartDuration = 0;
  int SuperEntries = 0;
};

// The constructor lays down the headers, AddVideo and AddAudio append chunks, and Finish writes
// the last indexes and sizes; before Finish the file is incomplete. The sound passed in is not
// copied and must outlive the builder.
class TAviFileBuilder {
 public:
  // Writes everything up to the open 'movi' list. The stream headers state the frame count and the
  // sound length, and nothing corrects them later, so the caller must deliver just that much.
  TAviFileBuilder(const fs::path& file, int width, int height, int frameTime, TAviCompressor compressor, int frames,
                  const TWaveAudio* audio, std::uint64_t riffLimit)
      : FFile(file),
        FWidth(width),
        FHeight(height),
        FCompressed(compressor == TAviCompressor::acMotionJpeg),
        FAudio(audio),
        FRiffLimit(riffLimit) {
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(TBitmapFrame::RowBytes(width)) * height;
    // 'dc' marks compressed and 'db' uncompressed video. The digits are the stream's number, so
    // the video's 'strl' has to be written before the one for sound.
    FVideo.ChunkId = FCompressed ? Fourcc("00dc") : Fourcc("00db");
    FAudioStream.ChunkId = Fourcc("01wb");
    FRiffAt = FFile.OpenList(Fourcc("RIFF"), Fourcc("AVI "));
    const std::uint64_t hdrl = FFile.OpenList(Fourcc("LIST"), Fourcc("hdrl"));
    const std::uint64_t avih = FFile.OpenChunk(Fourcc("avih"));
    FFile.U32(static_cast<std::uint32_t>(frameTime) * 1000);  // microseconds per frame
    FFile.U32(0);                                             // max bytes per second
    FFile.U32(0);
    FFile.U32(0x10);  // AVIF_HASINDEX
    // Kept for Finish: how many frames fit into the first part is known only when a second part
    // begins or the video ends.
    FAvihFramesAt = FFile.Position();
    FFile.U32(0);  // frames of the first RIFF part
    FFile.U32(0);
    FFile.U32(audio ? 2 : 1);
    FFile.U32(frameBytes);
    FFile.U32(static_cast<std::uint32_t>(width));
    FFile.U32(static_cast<std::uint32_t>(height));
    FFile.Zeros(16);
    FFile.Close(avih);

    // The video stream.
    const std::uint64_t strl = FFile.OpenList(Fourcc("LIST"), Fourcc("strl"));
    const std::uint64_t strh = FFile.OpenChunk(Fourcc("strh"));
    FFile.U32(Fourcc("vids"));
    FFile.U32(FCompressed ? Fourcc("MJPG") : 0);
    FFile.U32(0);  // flags
    FFile.U16(0);
    FFile.U16(0);
    FFile.U32(0);                                      // initial frames
    // Rate divided by scale gives frames per second: 40 ms make 1000 / 40 = 25.
    FFile.U32(static_cast<std::uint32_t>(frameTime));  // dwScale
    FFile.U32(1000);                                   // dwRate
    FFile.U32(0);                                      // start
    FFile.U32(static_cast<std::uint32_t>(frames));     // length
    FFile.U32(frameBytes);                             // suggested buffer
    FFile.U32(0xFFFFFFFFu);                            // quality: default
    FFile.U32(0);                                      // sample size: varies
    FFile.U16(0);
    FFile.U16(0);
    FFile.U16(static_cast<std::uint16_t>(width));
    FFile.U16(static_cast<std::uint16_t>(height));
    FFile.Close(strh);
    const std::uint64_t strf = FFile.OpenChunk(Fourcc("strf"));
    FFile.U32(40);
    FFile.U32(static_cast<std::uint32_t>(width));
    FFile.U32(static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    FFile.U16(1);
    FFile.U16(24);
    FFile.U32(FCompressed ? Fourcc("MJPG") : 0);  // BI_RGB
    FFile.U32(frameBytes);
    FFile.Zeros(16);
    FFile.Close(strf);
    WriteSuperIndex(FVideo);
    FFile.Close(strl);

    if (audio) {
      const std::uint32_t blocks = static_cast<std::uint32_t>(audio->Data.size() / audio->BlockAlign);
      const std::uint64_t astrl = FFile.OpenList(Fourcc("LIST"), Fourcc("strl"));
      const std::uint64_t astrh = FFile.OpenChunk(Fourcc("strh"));
      FFile.U32(Fourcc("auds"));
      FFile.U32(0);
      FFile.U32(0);
      FFile.U16(0);
      FFile.U16(0);
      FFile.U32(0);
      // Here rate divided by scale gives blocks per second: 176400 bytes per second in blocks of 4
      // make 44100. The stream's length is counted in the same blocks.
      FFile.U32(audio->BlockAlign);
      FFile.U32(audio->BytesPerSecond);
      FFile.U32(0);
      FFile.U32(blocks);
      FFile.U32(audio->BytesPerSecond);
      FFile.U32(0xFFFFFFFFu);
      FFile.U32(audio->BlockAlign);
      FFile.Zeros(8);
      FFile.Close(astrh);
      const std::uint64_t astrf = FFile.OpenChunk(Fourcc("strf"));
      FFile.Bytes(audio->Format.data(), audio->Format.size());
      FFile.U16(0);  // cbSize
      FFile.Close(astrf);
      WriteSuperIndex(FAudioStream);
      FFile.Close(astrl);
    }

    const std::uint64_t odml = FFile.OpenList(Fourcc("LIST"), Fourcc("odml"));
    const std::uint64_t dmlh = FFile.OpenChunk(Fourcc("dmlh"));
    FFile.U32(static_cast<std::uint32_t>(frames));
    FFile.Zeros(244);
    FFile.Close(dmlh);
    FFile.Close(odml);
    // 'movi' stands beside 'hdrl' and not inside it, so the header list is closed first. From here
    // on the header changes only through patches.
    FFile.Close(hdrl);
    OpenMovi();
  }

  void AddVideo(const std::uint8_t* data, std::size_t size) {
    // AddChunk may open the next part and clear FFirstPart, so the count follows it. Counted
    // earlier, a frame that opens the second part would be booked to the first.
    AddChunk(FVideo, data, size, 1);
    if (FFirstPart) ++FFirstPartFrames;
  }
  // Needs a builder made with sound, as FAudio is dereferenced, and a size that is a multiple of
  // BlockAlign, as the duration counts whole blocks.
  void AddAudio(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    AddChunk(FAudioStream, data, size, static_cast<std::uint32_t>(size / FAudio->BlockAlign));
  }

  // Call it once, after the last chunk. ClosePart still appends to the file, so it precedes the
  // closing of the file.
  void Finish() {
    ClosePart();
    FFile.PatchU32(FAvihFramesAt, FFirstPartFrames);
    FFile.Finish();
  }

 private:
  // Reserves the super index at full size, 256 entries of 16 bytes, filled with zeros. It lies in
  // the header ahead of the data and could not grow later; WriteStandardIndex fills one entry in
  // place when a part is closed.
  void WriteSuperIndex(TStreamState& stream) {
    const std::uint64_t indx = FFile.OpenChunk(Fourcc("indx"));
    FFile.U16(4);  // longs per entry
    FFile.U8(0);
    FFile.U8(0);  // AVI_INDEX_OF_INDEXES
    stream.SuperIndexAt = FFile.Position();
    FFile.U32(0);  // entries in use
    FFile.U32(stream.ChunkId);
    FFile.Zeros(12);
    FFile.Zeros(16 * kSuperIndexEntries);
    FFile.Close(indx);
  }

  void OpenMovi() {
    FMoviAt = FFile.OpenList(Fourcc("LIST"), Fourcc("movi"));
    FMoviStart = FMoviAt + 4;  // the 'movi' type: idx1 offsets count from it
  }

  void AddChunk(TStreamState& stream, const std::uint8_t* data, std::size_t size, std::uint32_t duration) {
    // Counts the chunk, its 8-byte header and 4096 spare bytes: with a limit of 1000000, a part
    // starting at 0 and a position of 990000, a 10000-byte chunk gives 1004104 and goes to a new
    // part. The second condition lets a stream's first chunk in a part through whatever its size,
    // so a chunk larger than the limit is still written and leaves no empty part behind.
    if (FFile.Position() + size + 8 + 4096 > FPartStart + FRiffLimit && !stream.PartEntries.empty()) NextPart();
    const std::uint64_t at = FFile.OpenChunk(stream.ChunkId);
    FFile.Bytes(data, size);
    FFile.Close(at);
    // at is the position of the size field, so at + 4 is the data, which the standard index refers
    // to. 'idx1' refers to the chunk's header at at - 4, counted from the 'movi' type, so the
    // first chunk gets offset 4 there.
    stream.PartEntries.push_back({at + 4, static_cast<std::uint32_t>(size)});
    stream.PartDuration += duration;
    if (FFirstPart) FIdx1.push_back({stream.ChunkId, at - 4 - FMoviStart, static_cast<std::uint32_t>(size)});
  }

  // The standard index of a stream's chunks in this part, entered in its
  // super index.
  void WriteStandardIndex(TStreamState& stream, const char (&id)[5]) {
    // A stream may have no chunk in a part, for instance when the sound ended earlier. It then
    // gets neither an index nor a super index entry.
    if (stream.PartEntries.empty()) return;
    // The reserved space is full at 256 entries; one more would overwrite the header data behind
    // it.
    if (stream.SuperEntries >= kSuperIndexEntries) throw TAviSaveFailure{AviText("Error bad size!")};
    // Entries hold 32-bit offsets, so they are stored relative to the part's first chunk. The base
    // has 64 bits and may lie beyond 4 GB.
    const std::uint64_t base = stream.PartEntries.front().Offset;
    const std::uint64_t start = FFile.Position();
    const std::uint64_t ix = FFile.OpenChunk(Fourcc(id));
    FFile.U16(2);
    FFile.U8(0);
    FFile.U8(1);  // AVI_INDEX_OF_CHUNKS
    FFile.U32(static_cast<std::uint32_t>(stream.PartEntries.size()));
    FFile.U32(stream.ChunkId);
    FFile.U64(base);
    FFile.U32(0);
    for (const TIndexEntry& entry : stream.PartEntries) {
      FFile.U32(static_cast<std::uint32_t>(entry.Offset - base));
      FFile.U32(entry.Size);  // top bit clear: a key frame
    }
    FFile.Close(ix);
    // Includes the index chunk's own 8-byte header, as start was taken before OpenChunk.
    const std::uint64_t size = FFile.Position() - start;
    // Skips the count (4), the chunk id (4) and 12 reserved bytes: entry 2 lies at SuperIndexAt +
    // 20 + 32. An entry holds a 64-bit position, a 32-bit size and a 32-bit duration.
    const std::uint64_t entryAt =
        stream.SuperIndexAt + 4 + 4 + 12 + 16 * static_cast<std::uint64_t>(stream.SuperEntries);
    FFile.PatchU64(entryAt, start);
    FFile.PatchU32(entryAt + 8, static_cast<std::uint32_t>(size));
    FFile.PatchU32(entryAt + 12, stream.PartDuration);
    ++stream.SuperEntries;
    FFile.PatchU32(stream.SuperIndexAt, static_cast<std::uint32_t>(stream.SuperEntries));
    stream.PartEntries.clear();
    stream.PartDuration = 0;
  }

  // The nesting fixes the order: the standard indexes belong inside 'movi' and precede its Close,
  // while 'idx1' follows 'movi' but still lies in the RIFF list, which is closed last. Later parts
  // get no 'idx1', as its offsets refer to the first part's 'movi'.
  void ClosePart() {
    WriteStandardIndex(FVideo, "ix00");
    if (FAudio) WriteStandardIndex(FAudioStream, "ix01");
    FFile.Close(FMoviAt);
    if (FFirstPart) {
      const std::uint64_t idx1 = FFile.OpenChunk(Fourcc("idx1"));
      for (const TIdx1Entry& entry : FIdx1) {
        FFile.U32(entry.Id);
        FFile.U32(kKeyFrame);
        FFile.U32(static_cast<std::uint32_t>(entry.Offset));
        FFile.U32(entry.Size);
      }
      FFile.Close(idx1);
      FIdx1.clear();
    }
    FFile.Close(FRiffAt);
  }

  void NextPart() {
    // ClosePart must still see FFirstPart set, or the first part would lose its 'idx1'. FPartStart
    // is taken afterwards, because the limit applies to each part separately.
    ClosePart();
    FFirstPart = false;
    FPartStart = FFile.Position();
    FRiffAt = FFile.OpenList(Fourcc("RIFF"), Fourcc("AVIX"));
    OpenMovi();
  }

  struct TIdx1Entry {
    std::uint32_t Id;
    std::uint64_t Offset;
    std::uint32_t Size;
  };

  TRiffFile FFile;
  int FWidth, FHeight;
  bool FCompressed;
  // Null when there is no sound; owned by the caller.
  const TWaveAudio* FAudio;
  std::uint64_t FRiffLimit;
  TStreamState FVideo, FAudioStream;
  std::uint64_t FRiffAt = 0, FMoviAt = 0, FMoviStart = 0, FPartStart = 0, FAvihFramesAt = 0;
  bool FFirstPart = true;
  std::uint32_t FFirstPartFrames = 0;
  std::vector<TIdx1Entry> FIdx1;
};

// A file beside the target, private to this write.
fs::path PrivateFileBeside(const fs::path& target) {
  // Staying in the target's directory keeps the later rename within one file system. For film.avi
  // the pattern is .film.avi.XXXXXX, whose last six letters mkstemp replaces.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the chosen name back into its argument, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw TAviSaveFailure{AviText("Error opening files!")};
  ::close(fd);
  return fs::path(name.data());
}

// The sizes are compared first, so b is not read past its end. The casts matter because tolower is
// undefined for negative values, which bytes above 127 have where char is signed.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<TAviCompressorInfo>& AviCompressors() {
  // Built on the first call and kept until the program ends, so the pointers FindAviCompressor
  // returns stay valid.
  static const std::vector<TAviCompressorInfo> list = {
      {TAviCompressor::acMotionJpeg, "Motion JPEG",
       "Motion JPEG: every frame a baseline JPEG picture (libjpeg); small files, slight loss."},
      {TAviCompressor::acUncompressed, "Uncompressed",
       "Uncompressed: 24-bit RGB frames exactly as drawn; large files, no loss."},
  };
  return list;
}

// The match is exact and case-sensitive. An unknown text gives null, which the caller has to
// handle.
const TAviCompressorInfo* FindAviCompressor(const std::string& description) {
  for (const TAviCompressorInfo& info : AviCompressors())
    if (info.Description == description) return &info;
  return nullptr;
}

TBitmapFrame ReadBitmapFile(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  const auto bad = [&file](const char* what) {
    return EAviError(runtime::Format(AviText("Bitmap [%s] cannot be read: %s"), {file.string(), AviText(what)}));
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') throw bad("not a BMP file");
  const std::uint32_t dataAt = ReadU32(&bytes[10]);
  const std::uint32_t headerSize = ReadU32(&bytes[14]);
  if (headerSize < 40) throw bad("unsupported header");
  const std::int32_t width = ReadI32(&bytes[18]);
  const std::int32_t height = ReadI32(&bytes[22]);
  const int bits = ReadU16(&bytes[28]);
  const std::uint32_t compression = ReadU32(&bytes[30]);
  if (bits != 24 && bits != 32) throw bad("only 24 and 32 bits per pixel are read");
  if (compression != 0 && !(compression == 3 && bits == 32)) throw bad("compressed pixels");
  // The limits also protect the arithmetic below: negating height cannot overflow, and width *
  // bits is at most 32768 * 32, which fits an int.
  if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768) throw bad("invalid size");
  const int rows = height < 0 ? -height : height;
  // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which take 4 words or
  // 16 bytes.
  const std::size_t sourceRow = static_cast<std::size_t>((width * bits + 31) / 32) * 4;
  // The first test keeps the subtraction from wrapping when dataAt lies past the end of the file.
  if (dataAt > bytes.size() || bytes.size() - dataAt < sourceRow * rows) throw bad("the file is cut short");
  TBitmapFrame frame;
  frame.Width = width;
  frame.Height = rows;
  const int rowBytes = TBitmapFrame::RowBytes(width);
  frame.Pixels.assign(static_cast<std::size_t>(rowBytes) * rows, 0);
  const int step = bits / 8;
  for (int y = 0; y < rows; ++y) {
    // Stored rows run bottom-up unless the height is negative.
    const int sourceY = height > 0 ? y : rows - 1 - y;
    const std::uint8_t* source = &bytes[dataAt + sourceRow * sourceY];
    std::uint8_t* target = &frame.Pixels[static_cast<std::size_t>(rowBytes) * y];
    // Copies three bytes per pixel and drops the fourth of a 32-bit one. The padding in the frame
    // keeps the zeros it was filled with.
    for (int x = 0; x < width; ++x) std::copy_n(source + x * step, 3, target + 3 * x);
  }
  return frame;
}

// The 54 bytes are a 14-byte file header and a 40-byte info header; the compression field stays 0,
// meaning uncompressed. Pixels go out as they are, so the frame must hold RowBytes(Width) * Height
// bytes.
void WriteBitmapFile(const fs::path& file, const TBitmapFrame& frame) {
  const int rowBytes = TBitmapFrame::RowBytes(frame.Width);
  const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes) * frame.Height;
  std::vector<std::uint8_t> out(54, 0);
  const auto put32 = [&out](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + imageSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(frame.Width));
  put32(22, static_cast<std::uint32_t>(frame.Height));
  out[26] = 1;
  out[28] = 24;
  put32(34, imageSize);
  out.insert(out.end(), frame.Pixels.begin(), frame.Pixels.end());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!stream) throw EAviError(runtime::Format(AviText("Could not write [%s]"), {file.string()}));
}

TAviWriter::TAviWriter() = default;

void TAviWriter::SetWavFileName(const fs::path& name) {
  // This comes before the extension check, so an empty name is accepted only while none is set;
  // otherwise its missing extension raises the error.
  if (SameIgnoringCase(name.string(), FWavFileName.string())) return;
  std::string extension = name.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".wav") throw EAviError(AviText("WavFileName must name a file with the .wav extension"));
  FWavFileName = name;
}

std::string AviSaveFailureText(const std::string& reason) {
  if (reason.empty()) return {};
  return reason + "\n" + AviText("Please try another codec.");
}

std::string TAviWriter::Write() {
  // Declared ahead of the first check, so its destructor runs however Write is left, by return or
  // by exception. fs::remove gets an error code because an exception escaping a destructor would
  // end the program.
  struct TDeleteFrames {
    TAviWriter& Writer;
    ~TDeleteFrames() {
      if (!Writer.DeleteFiles) return;
      std::error_code error;
      for (const fs::path& name : Writer.BitmapNames) fs::remove(name, error);
    }
  } deleteFrames{*this};

  if (BitmapNames.empty()) throw EAviError(AviText("No bitmaps on the Bitmaps list"));
  std::error_code error;
  for (const fs::path& name : BitmapNames)
    if (!fs::is_regular_file(name, error))
      throw EAviError(runtime::Format(AviText("Bitmap [%s] not found!"), {name.string()}));
  if (FrameTime <= 0) throw EAviError(AviText("The frame time must be at least 1 millisecond"));

  // The frame pass: every bitmap is read and checked before the target is
  // touched.
  const int count = static_cast<int>(BitmapNames.size());
  int width = Width, height = Height;
  for (int i = 0; i < count; ++i) {
    const TBitmapFrame frame = ReadBitmapFile(BitmapNames[i]);
    // If either dimension is missing, both come from the first frame: Width 640 with Height 0 does
    // not keep the 640.
    if (width <= 0 || height <= 0) {
      width = frame.Width;
      height = frame.Height;
    }
    if (frame.Width != width || frame.Height != height)
      throw EAviError(runtime::Format(AviText("Bitmap [%s] has %d x %d pixels, the video %d x %d"),
                                      {BitmapNames[i].string(), frame.Width, frame.Height, width, height}));
    if (OnCreating) {
      bool go = true;
      OnCreating(*this, i * 100 / count, go);
      if (!go) throw EAviCancelled();
    }
  }
  std::unique_ptr<TWaveAudio> audio;
  // Read before the try block, so a bad WAV reaches the caller as an exception while no file has
  // been created yet.
  if (!FWavFileName.empty()) audio = std::make_unique<TWaveAudio>(ReadWave(FWavFileName));

  // The save pass, into a file beside the target that replaces it only
  // when complete.
  fs::path partial;
  try {
    // If this throws, partial stays empty and the handlers below have nothing to remove.
    partial = PrivateFileBeside(FileName);
    TAviFileBuilder builder(partial, width, height, FrameTime, Compressor, count, audio.get(), RiffLimit);
    std::size_t audioDone = 0;
    for (int i = 0; i < count; ++i) {
      // Decoded again and not kept from the frame pass, so that one frame at a time is in memory.
      // The size is compared once more because the file may have changed in between.
      const TBitmapFrame frame = ReadBitmapFile(BitmapNames[i]);
      if (frame.Width != width || frame.Height != height) throw TAviSaveFailure{AviText("Error bad size!")};
      if (Compressor == TAviCompressor::acMotionJpeg) {
        const std::vector<std::uint8_t> jpeg = CompressJpeg(frame, JpegQuality);
        builder.AddVideo(jpeg.data(), jpeg.size());
      } else {
        builder.AddVideo(frame.Pixels.data(), frame.Pixels.size());
      }
      if (audio) {
        // The sound up to the end of this frame (all of it after the last).
        std::size_t upTo = audio->Data.size();
        // The position is computed from the start of the video, so rounding down to whole blocks
        // does not add up. With 250 ms, 44100 bytes per second and blocks of 2, frame 0 reaches
        // 11025, cut to 11024; frame 1 reaches 22050 and so gets 11026 bytes.
        if (i + 1 < count) {
          const double seconds = (i + 1) * static_cast<double>(FrameTime) / 1000;
          upTo = std::min(
              upTo, static_cast<std::size_t>(seconds * audio->BytesPerSecond) / audio->BlockAlign * audio->BlockAlign);
        }
        if (upTo > audioDone) builder.AddAudio(audio->Data.data() + audioDone, upTo - audioDone);
        audioDone = std::max(audioDone, upTo);
      }
      if (OnSaving) {
        bool go = true;
        // Reaches 100 after the last frame but before the file is finished; a stop at that point
        // still discards the video.
        OnSaving(*this, (i + 1) * 100 / count, go);
        if (!go) throw TAviSaveFailure{AviText("Error user abort!")};
      }
    }
    // Indexes and sizes must be in the file, and the file closed, before it takes the target's
    // name.
    builder.Finish();
    // The private file takes the mode the video would have had written in
    // place: a replaced video keeps its permissions, a new one follows the
    // umask.
    if (::chmod(partial.c_str(), static_cast<mode_t>(runtime::ModeForReplacing(FileName.string()))) != 0)
      throw TAviSaveFailure{AviText("Error writing files!")};
    fs::rename(partial, FileName, error);
    if (error) throw TAviSaveFailure{AviText("Error writing files!")};
    return {};
  } catch (const TAviSaveFailure& failure) {
    // The builder lived inside the try block, so its file is already closed here.
    if (!partial.empty()) fs::remove(partial, error);
    return AviSaveFailureText(failure.Reason);
  } catch (const std::exception&) {
    // TAviSaveFailure does not derive from std::exception, so it needs its own handler above. This
    // one also catches running out of memory and standard exceptions thrown by an OnSaving
    // handler.
    if (!partial.empty()) fs::remove(partial, error);
    return AviSaveFailureText(AviText("Error generic!"));
  }
}

}  // namespace vrk::exports
