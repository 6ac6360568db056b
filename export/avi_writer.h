#pragma once
// TAviWriter turns an ordered list of bitmap files (BMP, 24 or 32 bits per
// pixel, all of one size) into one AVI video: a RIFF file with one video
// stream ('vids') whose frame time is FrameTime milliseconds (dwScale =
// FrameTime, dwRate = 1000), every frame a key frame, indexed by 'idx1'.
// Frames are written uncompressed (24-bit BI_RGB rows, bottom-up, each row
// padded to 4 bytes) or as Motion JPEG. A file growing past about 1 GB goes
// on in OpenDML 'AVIX' extensions, each stream indexed by a super index.
// An optional PCM WAV file adds an audio stream ('auds').
//
// Write works in two passes: the frame pass reads and checks every bitmap
// (progress through OnCreating), the save pass writes the target file
// (progress through OnSaving). Either handler may stop its pass.
//
// Contract of Write:
//  - a check or a frame that cannot be read raises EAviError before the
//    target is touched;
//  - stopping the frame pass raises EAviCancelled, a silent cancellation;
//  - a failed or stopped save returns its message ("Error user abort!",
//    "Error writing files!", ...) and leaves no target file; success
//    returns an empty text;
//  - an existing target is replaced only by a complete video.
// With DeleteFiles the bitmap files are deleted at the end in every case.
// Only the calling thread is used; one writer may write several times.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/export_errors.h"

namespace vrk::exports {

enum class TAviCompressor {
  acUncompressed,  // 24-bit BI_RGB frames
  acMotionJpeg,    // one baseline JPEG per frame ('MJPG')
};

// A video compressor as the settings dialog lists it.
struct TAviCompressorInfo {
  TAviCompressor Kind;
  std::string Description;  // the text the dialog lists and stores
  std::string About;        // the text of the "About" box
};
const std::vector<TAviCompressorInfo>& AviCompressors();
const TAviCompressorInfo* FindAviCompressor(const std::string& description);

// A decoded frame: 24-bit BGR rows, bottom-up, each padded to 4 bytes.
struct TBitmapFrame {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  static int RowBytes(int width) { return ((width * 24 + 31) & ~31) / 8; }
};

// Reads an uncompressed BMP of 24 or 32 bits per pixel (bottom-up or
// top-down); raises EAviError naming the file and what is wrong.
TBitmapFrame ReadBitmapFile(const std::filesystem::path& file);
// Writes a 24-bit BMP (frames of tests and tools).
void WriteBitmapFile(const std::filesystem::path& file, const TBitmapFrame& frame);

class TAviWriter {
 public:
  // Percent is 0..99 in the frame pass; set Continue to false to stop.
  using TCreatingEvent = std::function<void(TAviWriter& sender, int percent, bool& Continue)>;

  TAviWriter();

  int Width = 0;   // the frames' size; taken from the first frame when 0
  int Height = 0;  // (a frame of another size is refused)
  int FrameTime = 1000;
  std::filesystem::path FileName;
  bool DeleteFiles = false;
  TAviCompressor Compressor = TAviCompressor::acUncompressed;
  int JpegQuality = 95;  // Motion JPEG only, 1..100
  TCreatingEvent OnCreating;
  TCreatingEvent OnSaving;
  std::vector<std::filesystem::path> BitmapNames;

  const std::filesystem::path& WavFileName() const { return FWavFileName; }
  // Raises "WavFileName must name a file with the .wav extension" unless
  // the lower-cased extension is ".wav"; a name equal to the current one
  // (ignoring case) changes nothing.
  void SetWavFileName(const std::filesystem::path& name);

  // Size at which a RIFF part is closed and an 'AVIX' extension begins
  // (about 1 GB); tests lower it.
  std::uint64_t RiffLimit = 1000ull * 1000 * 1000;

  // See the header comment. Returns "" on success, else the save's message.
  std::string Write();

 private:
  std::filesystem::path FWavFileName;
};

// The message of a failed save (empty for none), as Write returns it.
std::string AviSaveFailureText(const std::string& reason);

}  // namespace vrk::exports
