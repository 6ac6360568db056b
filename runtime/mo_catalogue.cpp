/*
 * Turns the bytes of a catalogue into a hash map from source text to translation. FromFile reads
 * the whole file and passes it to FromBytes, which checks the header, then the extent of both
 * string tables, then each string before reading it. A failed check throws, so no half-filled
 * catalogue is returned; Find then works on the map alone.
 */
#include "runtime/mo_catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace vrk::runtime {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The same four bytes reversed: raw reads the low byte first, so a file written high byte first
// shows this value and has its words swapped.
constexpr std::uint32_t kMagicSwapped = 0xde120495;

}  // namespace

TMoCatalogue TMoCatalogue::FromBytes(std::string_view bytes, const std::string& name) {
  auto damaged = [&](const std::string& why) {
    return ETranslationError("Translation catalogue \"" + name + "\" is damaged: " + why);
  };
  // The header fields read below are five 32-bit words at offsets 0 to 16, which makes 20 bytes.
  if (bytes.size() < 20) throw damaged("it holds " + std::to_string(bytes.size()) + " bytes, too few for a header");
  auto raw = [&](std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  };
  const std::uint32_t magic = raw(0);
  if (magic != kMagic && magic != kMagicSwapped) throw damaged("it is no gettext catalogue (bad magic number)");
  const bool swap = magic == kMagicSwapped;
  auto word = [&](std::size_t offset) -> std::uint32_t {
    const std::uint32_t v = raw(offset);
    return swap ? __builtin_bswap32(v) : v;
  };
  const std::uint32_t revision = word(4);
  // The upper half is the major revision: 0x00010002 gives 1 and passes, 0x00020000 gives 2 and is
  // refused.
  if ((revision >> 16) > 1) throw damaged("unknown revision " + std::to_string(revision >> 16));
  // Widened to 64 bits so that the bounds checks cannot wrap: a count of 0x20000000 times 8 would
  // be 0 in 32 bits and pass.
  const std::uint64_t count = word(8);
  const std::uint64_t originals = word(12);
  const std::uint64_t translations = word(16);
  const std::uint64_t size = bytes.size();
  if (originals + count * 8 > size || translations + count * 8 > size)
    throw damaged("its string tables of " + std::to_string(count) + " entries lie beyond the end of the file");

  auto string_at = [&](std::uint64_t table, std::uint64_t index, const char* which) -> std::string_view {
    // A table entry is 8 bytes, length then offset: for a table at 28, entry 2 has its length at
    // 44 and its offset at 48.
    const std::uint64_t length = word(static_cast<std::size_t>(table + index * 8));
    const std::uint64_t offset = word(static_cast<std::size_t>(table + index * 8 + 4));
    // In 100 bytes, a string of length 5 at offset 95 is refused, since its NUL would be at index
    // 100.
    if (offset + length >= size)  // the terminating NUL must be inside too
      throw damaged(std::string(which) + " string " + std::to_string(index) + " lies beyond the end of the file");
    return bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  };

  TMoCatalogue catalogue;
  catalogue.FEntries.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view source = string_at(originals, i, "source");
    std::string_view translation = string_at(translations, i, "translated");
    // Plural entries hold their forms separated by NUL: keep the singular.
    source = source.substr(0, source.find('\0'));
    translation = translation.substr(0, translation.find('\0'));
    if (source.empty() || translation.empty()) continue;  // the header, or untranslated
    // The texts are copied because the views point into the caller's bytes, which FromFile drops
    // on return. For a repeated source text, emplace keeps the first translation.
    catalogue.FEntries.emplace(std::string(source), std::string(translation));
  }
  return catalogue;
}

TMoCatalogue TMoCatalogue::FromFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ETranslationError("Cannot open translation catalogue \"" + path.string() + "\"");
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw ETranslationError("Cannot read translation catalogue \"" + path.string() + "\"");
  return FromBytes(bytes, path.string());
}

const std::string* TMoCatalogue::Find(std::string_view source) const {
  const auto it = FEntries.find(source);
  return it == FEntries.end() ? nullptr : &it->second;
}

}  // namespace vrk::runtime
