/*
 * Writes AVI files from small generated bitmaps and has ffprobe and ffmpeg read them back, so that
 * the writer is judged by a decoder that shares no code with it. TestFrame and WriteFrames make
 * the input, RunShell runs the tools, and Probe and FrameMd5s turn their output into strings to
 * compare. The tests of failures, file modes and bitmap reading need no outside tool. Each test
 * owns a scratch folder that is removed with everything in it at the end.
 */
#include "export/avi_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

// mkdtemp fills in the X's in place, which is why the pattern is a local std::string.
struct TScratch {
  TScratch() {
    std::string pattern = ::testing::TempDir() + "avi_writer_XXXXXX";
    Path = ::mkdtemp(pattern.data());
  }
  ~TScratch() { fs::remove_all(Path); }
  fs::path Path;
};

// Output of a shell command, or nothing when it failed.
std::optional<std::string> RunShell(const std::string& command) {
  // The added redirection binds to the last command of a pipeline only; a command that needs the
  // error output of an earlier one redirects it itself, as the PSNR test does.
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // The status is that of the shell, for a pipeline that of its last command: a grep that finds
  // nothing counts as a failure.
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

// Both tools must run, since Probe needs ffprobe and FrameMd5s needs ffmpeg.
bool HaveFfmpeg() { return std::system("ffprobe -version >/dev/null 2>&1 && ffmpeg -version >/dev/null 2>&1") == 0; }

// A frame with smooth gradients and the frame number as a block, so that
// frames differ and JPEG has something natural to compress.
TBitmapFrame TestFrame(int width, int height, int number) {
  TBitmapFrame frame{width, height, {}};
  const int rowBytes = TBitmapFrame::RowBytes(width);
  // Rows are padded to a multiple of four bytes, and the padding stays zero because the pixel loop
  // writes only 3 * width bytes of each row.
  frame.Pixels.assign(static_cast<std::size_t>(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &frame.Pixels[static_cast<std::size_t>(rowBytes) * y + 3 * x];
      // At 64 x 48 the gradients end at 4 * 63 = 252 and 5 * 47 = 235, so they do not wrap around
      // in a byte.
      p[0] = static_cast<std::uint8_t>(4 * x);                                             // blue
      p[1] = static_cast<std::uint8_t>(5 * y);                                             // green
      // The block moves 8 pixels per frame: columns 1 to 11 in frame 0, 9 to 19 in frame 1.
      p[2] = static_cast<std::uint8_t>(x > 8 * number && x < 8 * number + 12 ? 250 : 40);  // red
    }
  return frame;
}

std::vector<fs::path> WriteFrames(const fs::path& folder, int count, int width = 64, int height = 48) {
  std::vector<fs::path> names;
  for (int i = 0; i < count; ++i) {
    // The numbers start at 0 and are not padded, to suit the pattern "frame%d.bmp" that the tests
    // hand to ffmpeg.
    names.push_back(folder / ("frame" + std::to_string(i) + ".bmp"));
    WriteBitmapFile(names.back(), TestFrame(width, height, i));
  }
  return names;
}

// With -count_frames ffprobe decodes the stream, so nb_read_frames is what can really be read and
// not what a header claims. The lines come in ffprobe's own order, not in that of "entries"; the
// expected texts must follow it. A failed run gives a text that matches none of them.
std::string Probe(const fs::path& video, const std::string& entries, const std::string& stream = "v:0") {
  const std::optional<std::string> out =
      RunShell("ffprobe -v error -count_frames -select_streams " + stream + " -show_entries stream=" + entries +
               " -of default=noprint_wrappers=1 '" + video.string() + "'");
  return out.value_or("<ffprobe failed>");
}

// ffmpeg's MD5 per decoded frame, as bgr24.
std::vector<std::string> FrameMd5s(const std::string& input) {
  std::vector<std::string> sums;
  const std::optional<std::string> out = RunShell("ffmpeg -v error " + input + " -pix_fmt bgr24 -f framemd5 -");
  if (!out) return {"<ffmpeg failed>"};
  std::istringstream lines(*out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') sums.push_back(line.substr(line.rfind(',') + 1));
  // Lines with '#' are the header of the framemd5 output; in the others the sum is the last field
  // after a comma.
  return sums;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AviWriter, UncompressedFramesReadBackExactlyByAnIndependentDecoder) {
  if (!HaveFfmpeg()) VRK_SKIP_UNLESS_CI() << "ffmpeg is not installed";
  TScratch scratch;
  TAviWriter writer;
  writer.BitmapNames = WriteFrames(scratch.Path, 3);
  writer.FrameTime = 33;
  writer.FileName = scratch.Path / "video.avi";
  std::vector<int> creating;
  writer.OnCreating = [&creating](TAviWriter&, int percent, bool&) { creating.push_back(percent); };
  EXPECT_EQ(writer.Write(), "");
  // The percentage is taken before each frame and cut to a whole number: 0/3, 1/3 and 2/3 give 0,
  // 33 and 66.
  EXPECT_EQ(creating, (std::vector<int>{0, 33, 66})) << "never 100 in the frame pass";
  EXPECT_EQ(Probe(writer.FileName, "codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames"),
            "codec_name=rawvideo\nwidth=64\nheight=48\npix_fmt=bgr24\nr_frame_rate=1000/33\nnb_read_frames=3\n");
  const std::vector<std::string> video = FrameMd5s("-i '" + writer.FileName.string() + "'");
  const std::vector<std::string> frames = FrameMd5s("-i '" + (scratch.Path / "frame%d.bmp").string() + "'");
  // Two failed runs would both give the single failure text and compare equal; the count of three
  // rules that out.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(video, frames);

  // The file's own structure: the stream header and the 4-byte padded,
  // bottom-up rows of the first frame right after its chunk header.
  const std::string bytes = ReadAll(writer.FileName);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // A RIFF file starts with a four-byte tag and a four-byte size, so the form type stands at 8. In
  // the same way the data of the "strh" chunk starts 8 bytes after its tag.
  EXPECT_EQ(bytes.substr(8, 4), "AVI ");
  const std::size_t strh = bytes.find("strh");
  ASSERT_NE(strh, std::string::npos);
  EXPECT_EQ(bytes.substr(strh + 8, 4), "vids");
  EXPECT_NE(bytes.find("idx1"), std::string::npos);
  // The search for the frame's tag starts at "movi", so that the same four letters in a header
  // before it are not taken for the chunk.
  const std::size_t chunk = bytes.find("00db", bytes.find("movi"));
  ASSERT_NE(chunk, std::string::npos);
  // 54 bytes are the BMP's two headers, 14 + 40; the pixel rows follow.
  const std::string first = ReadAll(writer.BitmapNames[0]).substr(54);
  EXPECT_TRUE(bytes.compare(chunk + 8, first.size(), first) == 0) << "the first frame's rows as stored in its BMP";
}

TEST(AviWriter, MotionJpegKeepsThePicture) {
  if (!HaveFfmpeg()) VRK_SKIP_UNLESS_CI() << "ffmpeg is not installed";
  TScratch scratch;
  TAviWriter writer;
  writer.BitmapNames = WriteFrames(scratch.Path, 3);
  writer.FrameTime = 40;
  writer.Compressor = TAviCompressor::acMotionJpeg;
  writer.FileName = scratch.Path / "video.avi";
  ASSERT_EQ(writer.Write(), "");
  EXPECT_EQ(Probe(writer.FileName, "codec_name,nb_read_frames"), "codec_name=mjpeg\nnb_read_frames=3\n");
  // JPEG loses detail, so the pictures are compared by PSNR and not by sums. The filter reports
  // its result in the log at level info on the error output, hence "-v info" and the 2>&1 before
  // the pipe.
  const std::optional<std::string> psnr = RunShell(
      "ffmpeg -v info -i '" + writer.FileName.string() + "' -i '" + (scratch.Path / "frame%d.bmp").string() +
      "' -lavfi '[0:v]format=bgr24[a];[1:v]format=bgr24[b];[a][b]psnr' -f null - 2>&1 | grep -o 'average:[0-9.]*'");
  ASSERT_TRUE(psnr.has_value());
  ASSERT_GT(psnr->size(), 8u);
  // The first 8 characters are "average:"; the number in decibels follows.
  EXPECT_GT(std::stod(psnr->substr(8)), 30) << *psnr;
}

TEST(AviWriter, LongVideosGoOnInExtensionsThatStayIndexed) {
  if (!HaveFfmpeg()) VRK_SKIP_UNLESS_CI() << "ffmpeg is not installed";
  TScratch scratch;
  TAviWriter writer;
  writer.BitmapNames = WriteFrames(scratch.Path, 7);
  writer.FileName = scratch.Path / "long.avi";
  writer.FrameTime = 100;
  writer.RiffLimit = 30000;  // three frames of 9216 bytes per part
  ASSERT_EQ(writer.Write(), "");
  const std::string bytes = ReadAll(writer.FileName);
  int extensions = 0;
  // Seven frames at three per part make 3 + 3 + 1: the first RIFF part and at least two
  // extensions.
  for (std::size_t at = bytes.find("AVIX"); at != std::string::npos; at = bytes.find("AVIX", at + 4)) ++extensions;
  EXPECT_GE(extensions, 2);
  // All seven frames must be found, so a reader has to get past the first part, which holds only
  // some of them.
  EXPECT_EQ(Probe(writer.FileName, "nb_read_frames"), "nb_read_frames=7\n");
  EXPECT_EQ(FrameMd5s("-i '" + writer.FileName.string() + "'"),
            FrameMd5s("-i '" + (scratch.Path / "frame%d.bmp").string() + "'"));
}

TEST(AviWriter, PcmSoundBecomesAnAudioStream) {
  if (!HaveFfmpeg()) VRK_SKIP_UNLESS_CI() << "ffmpeg is not installed";
  TScratch scratch;
  // The extension in capitals is deliberate input: it must be accepted like ".wav".
  const fs::path wave = scratch.Path / "tone.WAV";
  ASSERT_TRUE(RunShell("ffmpeg -v error -f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 -c:a pcm_s16le '" +
                       wave.string() + "'"));
  TAviWriter writer;
  writer.BitmapNames = WriteFrames(scratch.Path, 5);
  // Five frames of 200 ms last one second, as long as the sound.
  writer.FrameTime = 200;
  writer.FileName = scratch.Path / "sound.avi";
  writer.SetWavFileName(wave);
  ASSERT_EQ(writer.Write(), "");
  EXPECT_EQ(Probe(writer.FileName, "codec_name,sample_rate", "a:0"), "codec_name=pcm_s16le\nsample_rate=8000\n");
  EXPECT_EQ(Probe(writer.FileName, "nb_read_frames"), "nb_read_frames=5\n");
  // All of the sound, one second of 8000 16-bit samples.
  const std::optional<std::string> bytes =
      RunShell("ffmpeg -v error -i '" + writer.FileName.string() + "' -map 0:a -f s16le - | wc -c");
  ASSERT_TRUE(bytes);
  // 8000 samples of two bytes in one channel make 16000 bytes.
  EXPECT_EQ(std::stoi(*bytes), 16000);

  // Sound that is not PCM is refused with the bad-format text.
  const fs::path alaw = scratch.Path / "alaw.wav";
  ASSERT_TRUE(RunShell("ffmpeg -v error -f lavfi -i sine=duration=0.2 -c:a pcm_alaw '" + alaw.string() + "'"));
  // The name passes, as its extension is right; the format inside the file is looked at only in
  // Write.
  writer.SetWavFileName(alaw);
  try {
    writer.Write();
    ADD_FAILURE() << "A-law sound was taken";
  } catch (const EAviError& error) {
    EXPECT_STREQ(error.what(), "The file could not be read, indicating a corrupt file or an unrecognized format.");
  }
  // Here the extension alone is enough for the setter itself to throw, before any Write.
  EXPECT_THROW(writer.SetWavFileName(scratch.Path / "tone.mp3"), EAviError);
}

TEST(AviWriter, FailuresNameTheFaultAndKeepTheOldVideo) {
  TScratch scratch;
  const fs::path target = scratch.Path / "video.avi";
  const std::string old = "the old video";
  std::ofstream(target) << old;
  const auto folderHolds = [&scratch] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.Path)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  };

  TAviWriter writer;
  writer.FileName = target;
  // Each case changes the one shared writer. As every Set replaces the whole bitmap list, no case
  // depends on the one before.
  struct TCase {
    const char* What;
    std::function<void(TAviWriter&)> Set;
    std::string Message;
  };
  std::ofstream(scratch.Path / "text.bmp") << "not a bitmap";
  WriteBitmapFile(scratch.Path / "small.bmp", TestFrame(32, 48, 0));
  const std::vector<fs::path> good = WriteFrames(scratch.Path, 2);
  const TCase cases[] = {
      {"no frames", [](TAviWriter& w) { w.BitmapNames.clear(); }, "No bitmaps on the Bitmaps list"},
      {"a missing frame",
       [&](TAviWriter& w) {
         w.BitmapNames = {good[0], scratch.Path / "gone.bmp"};
       },
       "Bitmap [" + (scratch.Path / "gone.bmp").string() + "] not found!"},
      {"a text file", [&](TAviWriter& w) { w.BitmapNames = {scratch.Path / "text.bmp"}; },
       "Bitmap [" + (scratch.Path / "text.bmp").string() + "] cannot be read: not a BMP file"},
      {"a frame of another size",
       [&](TAviWriter& w) {
         w.BitmapNames = {good[0], scratch.Path / "small.bmp"};
       },
       "Bitmap [" + (scratch.Path / "small.bmp").string() + "] has 32 x 48 pixels, the video 64 x 48"},
  };
  // Taken after all input files are made, so that any difference at the end is something the
  // writer left behind or removed.
  const std::vector<std::string> before = folderHolds();
  for (const TCase& c : cases) {
    c.Set(writer);
    try {
      writer.Write();
      ADD_FAILURE() << c.What << ": no error";
    } catch (const EAviError& error) {
      EXPECT_EQ(error.what(), c.Message) << c.What;
    }
    EXPECT_EQ(ReadAll(target), old) << c.What;
  }

  // Stopped in the frame pass: a silent cancellation; in the save pass: the
  // abort text. Neither leaves a file behind.
  writer.BitmapNames = good;
  // With two frames the calls come at 0 and 50 percent: the first goes on and the second stops, so
  // the pass is broken off midway and not before it began.
  writer.OnCreating = [](TAviWriter&, int percent, bool& go) { go = percent == 0; };
  EXPECT_THROW(writer.Write(), EAviCancelled);
  writer.OnCreating = nullptr;
  // OnCreating was cleared above; otherwise the frame pass would cancel again and the save pass
  // would not be reached.
  writer.OnSaving = [](TAviWriter&, int, bool& go) { go = false; };
  EXPECT_EQ(writer.Write(), "Error user abort!\nPlease try another codec.");
  EXPECT_EQ(ReadAll(target), old);
  EXPECT_EQ(folderHolds(), before);

  // A folder that cannot take the video.
  writer.OnSaving = nullptr;
  writer.FileName = scratch.Path / "no such folder" / "video.avi";
  // The missing folder is not created, and the fault comes back as the returned text, not as an
  // exception like the faults of the bitmaps.
  EXPECT_EQ(writer.Write(), "Error opening files!\nPlease try another codec.");

  // The frames go with DeleteFiles, also when the write fails.
  writer.DeleteFiles = true;
  // FileName still points into the missing folder, so this write fails as well. The step has to
  // stay last, because it removes the frames the steps above use.
  EXPECT_NE(writer.Write(), "");
  EXPECT_FALSE(fs::exists(good[0]));
  EXPECT_FALSE(fs::exists(good[1]));
}

// The video gets the mode any file the program writes gets: 0666 less the
// umask for a new one, the old mode for one it replaces (the kernel's own
// creat() of a file beside it is the reference).
TEST(AviWriter, TheVideoModeFollowsTheUmaskAndAReplacedVideoKeepsIt) {
  TScratch scratch;
  const std::vector<fs::path> frames = WriteFrames(scratch.Path, 1);
  // The mask 07777 drops the file type from st_mode and keeps the permission bits with setuid,
  // setgid and sticky.
  const auto modeOf = [](const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
  };
  // The umask belongs to the whole process and can only be read by setting it; the former value is
  // kept to be put back at the end.
  const mode_t former = ::umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    // The mask is written in decimal, so 022 gives "reference18"; the names only have to differ
    // from one round to the next.
    const fs::path reference = scratch.Path / ("reference" + std::to_string(mask));
    ::close(::creat(reference.c_str(), 0666));
    TAviWriter writer;
    writer.BitmapNames = frames;
    writer.FileName = scratch.Path / ("video" + std::to_string(mask) + ".avi");
    ASSERT_EQ(writer.Write(), "");
    EXPECT_EQ(modeOf(writer.FileName), modeOf(reference));
    // Worked out, the four masks give 0644, 0600, 0664 and 0666.
    EXPECT_EQ(modeOf(writer.FileName), 0666 & ~mask);
    // Replaced: the video keeps the mode its user gave it.
    ASSERT_EQ(::chmod(writer.FileName.c_str(), 0640), 0);
    ASSERT_EQ(writer.Write(), "");
    // None of the four masks yields 0640 for a new file, so this mode can only come from the
    // replaced video.
    EXPECT_EQ(modeOf(writer.FileName), 0640u);
  }
  ::umask(former);
}

TEST(AviWriter, BitmapsOfEveryRowOrderAndDepthReadAlike) {
  TScratch scratch;
  const TBitmapFrame frame = TestFrame(5, 3, 0);  // rows padded: 15 -> 16 bytes
  WriteBitmapFile(scratch.Path / "bottom_up.bmp", frame);
  // The same picture at 32 bits per pixel, stored top-down.
  std::string bytes = ReadAll(scratch.Path / "bottom_up.bmp").substr(0, 54);
  const int rows = frame.Height, width = frame.Width;
  // BMP header fields are little-endian, so the lowest byte goes first, whatever the byte order of
  // the machine.
  const auto put32 = [&bytes](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  // Offset 22 is the height, where a negative value means rows stored from the top; offset 28 is
  // the bits per pixel. The other header fields stay as written for 24 bits.
  put32(22, static_cast<std::uint32_t>(-rows));
  bytes[28] = 32;
  // Pixels holds the bottom row first, so counting y down stores the top row first. At 32 bits a
  // row is 5 * 4 = 20 bytes and needs no padding.
  for (int y = rows - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &frame.Pixels[static_cast<std::size_t>(TBitmapFrame::RowBytes(width)) * y + 3 * x];
      // The fourth byte is not part of the colour; it is set to 0xFF so that it would show up if
      // it were read as a pixel.
      bytes += {static_cast<char>(p[0]), static_cast<char>(p[1]), static_cast<char>(p[2]), '\xff'};
    }
  std::ofstream(scratch.Path / "top_down.bmp", std::ios::binary) << bytes;
  const TBitmapFrame read = ReadBitmapFile(scratch.Path / "top_down.bmp");
  EXPECT_EQ(read.Width, 5);
  EXPECT_EQ(read.Height, 3);
  // The whole buffer is compared, 3 rows of 16 bytes, so the reader must also leave the one
  // padding byte of each row at zero.
  EXPECT_EQ(read.Pixels, frame.Pixels);
  EXPECT_EQ(ReadBitmapFile(scratch.Path / "bottom_up.bmp").Pixels, frame.Pixels);
}

}  // namespace
}  // namespace vrk::exports
