/*
 * Keeps the settings in memory as one flat JSON object, whose members are full key paths, and
 * mirrors it to a file. The constructor loads the file once; reads are answered from memory, and a
 * write changes memory and then has Save write the whole store. Lookups pass the path through
 * CanonicalKey, so differing spellings meet in one entry. FMutex guards FData and is not
 * recursive, so EraseKey and Save rely on the lock of their caller.
 */
#include "runtime/user_registry.h"

#include "runtime/json_release.h"
#include "runtime/replace_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vrk::runtime {

namespace {

using json = nlohmann::ordered_json;

// "\Software\Gorvan\Output\" and "software\gorvan\output" are one key.
std::string CanonicalKey(std::string_view key) {
  // Slashes become backslashes first, so the test for repeats covers both. A separator is dropped
  // at the start and after another one, which leaves at most one at the end for the last loop:
  // "/Software//Output/" becomes "software\output".
  std::string result;
  for (char c : key) {
    if (c == '/') c = '\\';
    if (c == '\\' && (result.empty() || result.back() == '\\')) continue;
    result.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  while (!result.empty() && result.back() == '\\') result.pop_back();
  return result;
}

std::mutex& DefaultMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& DefaultFileOverride() {
  static std::filesystem::path file;
  return file;
}

}  // namespace

// Keys are stored under their canonical form; the value of each key is an
// object of named values.
struct TUserRegistry::TData {
  json root = json::object();

  const json* Key(std::string_view key) const {
    auto it = root.find(CanonicalKey(key));
    return it == root.end() ? nullptr : &*it;
  }
  const json* Value(std::string_view key, std::string_view name) const {
    const json* k = Key(key);
    if (!k) return nullptr;
    auto it = k->find(std::string(name));
    return it == k->end() ? nullptr : &*it;
  }
  // Indexing a missing path inserts null, which is turned into an empty object so that values can
  // be added. The reference points into the vector behind ordered_json, so it must not be kept
  // while another key is inserted.
  json& MakeKey(std::string_view key) {
    json& k = root[CanonicalKey(key)];
    if (!k.is_object()) k = json::object();
    return k;
  }
};

TUserRegistry::TUserRegistry(std::filesystem::path file) : FFile(std::move(file)), FData(std::make_unique<TData>()) {
  std::error_code error;
  // A missing file is no error: the store starts empty, and the first Save creates the file.
  if (!std::filesystem::exists(FFile, error)) return;
  std::ifstream in(FFile, std::ios::binary);
  if (!in) throw ERegistryError("Cannot read the settings store " + FFile.string());
  std::stringstream content;
  content << in.rdbuf();
  // With exceptions off, a syntax error gives a discarded value, so the test below covers both bad
  // syntax and valid JSON of another kind. An empty file counts as bad syntax.
  json parsed = json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object())
    throw ERegistryError("The settings store " + FFile.string() +
                         " is damaged (not a JSON object); it was left as it is");
  // Of two spellings of one key, the later replaces the earlier whole; their values are not
  // merged.
  for (auto& [key, values] : parsed.items())
    if (values.is_object()) FData->root[CanonicalKey(key)] = values;
}

TUserRegistry::~TUserRegistry() = default;

std::filesystem::path TUserRegistry::DefaultFile() {
  std::lock_guard lock(DefaultMutex());
  // An empty override counts as none, so SetDefaultFile with an empty path brings back the choice
  // by environment.
  if (!DefaultFileOverride().empty()) return DefaultFileOverride();
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    base = std::filesystem::temp_directory_path();
  return base / "Gorvan" / "registry.json";
}

void TUserRegistry::SetDefaultFile(const std::filesystem::path& file) {
  std::lock_guard lock(DefaultMutex());
  DefaultFileOverride() = file;
}

TUserRegistry& TUserRegistry::Default() {
  // One store per file: switching the default file (tests) opens a new one;
  // earlier ones stay alive so references handed out stay valid.
  static std::mutex mutex;
  static std::vector<std::unique_ptr<TUserRegistry>> stores;
  // The path is fetched before the local lock is taken, so the two mutexes are never held
  // together.
  const std::filesystem::path file = DefaultFile();
  std::lock_guard lock(mutex);
  for (auto& store : stores)
    if (store->File() == file) return *store;
  // The vector holds pointers, so its growth does not move the stores. When the constructor
  // throws, nothing is added and the next call tries again.
  stores.push_back(std::make_unique<TUserRegistry>(file));
  return *stores.back();
}

bool TUserRegistry::KeyExists(std::string_view key) const {
  std::lock_guard lock(FMutex);
  return FData->Key(key) != nullptr;
}

bool TUserRegistry::ValueExists(std::string_view key, std::string_view name) const {
  std::lock_guard lock(FMutex);
  return FData->Value(key, name) != nullptr;
}

std::vector<std::string> TUserRegistry::ValueNames(std::string_view key) const {
  std::lock_guard lock(FMutex);
  std::vector<std::string> names;
  if (const json* k = FData->Key(key))
    for (auto& [name, value] : k->items()) names.push_back(name);
  return names;
}

std::optional<std::string> TUserRegistry::ReadString(std::string_view key, std::string_view name) const {
  std::lock_guard lock(FMutex);
  const json* v = FData->Value(key, name);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<std::int64_t> TUserRegistry::ReadInteger(std::string_view key, std::string_view name) const {
  std::lock_guard lock(FMutex);
  const json* v = FData->Value(key, name);
  // Signed and unsigned JSON integers both pass, but 3.0 does not, since it is parsed as floating
  // point.
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<std::int64_t>();
}

std::optional<double> TUserRegistry::ReadFloat(std::string_view key, std::string_view name) const {
  std::lock_guard lock(FMutex);
  const json* v = FData->Value(key, name);
  // Integers pass too: a stored 2 is read as 2.0.
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<bool> TUserRegistry::ReadBool(std::string_view key, std::string_view name) const {
  std::lock_guard lock(FMutex);
  const json* v = FData->Value(key, name);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

void TUserRegistry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  std::lock_guard lock(FMutex);
  FData->MakeKey(key)[std::string(name)] = std::string(value);
  Save();
}

void TUserRegistry::WriteInteger(std::string_view key, std::string_view name, std::int64_t value) {
  std::lock_guard lock(FMutex);
  FData->MakeKey(key)[std::string(name)] = value;
  Save();
}

void TUserRegistry::WriteFloat(std::string_view key, std::string_view name, double value) {
  std::lock_guard lock(FMutex);
  FData->MakeKey(key)[std::string(name)] = value;
  Save();
}

void TUserRegistry::WriteBool(std::string_view key, std::string_view name, bool value) {
  std::lock_guard lock(FMutex);
  FData->MakeKey(key)[std::string(name)] = value;
  Save();
}

bool TUserRegistry::DeleteValue(std::string_view key, std::string_view name) {
  std::lock_guard lock(FMutex);
  auto it = FData->root.find(CanonicalKey(key));
  if (it == FData->root.end() || !it->contains(std::string(name))) return false;
  // The key stays even when this was its last value, so KeyExists still finds it.
  it->erase(std::string(name));
  Save();
  return true;
}

bool TUserRegistry::EraseKey(std::string_view key) {
  const std::string canonical = CanonicalKey(key);
  // The character after the prefix must be a backslash, so erasing "a\b" takes "a\b\c" but leaves
  // "a\bc". The length test comes first and keeps that index in range.
  const auto doomed = [&canonical](const std::string& k) {
    return k == canonical || (k.size() > canonical.size() && k.compare(0, canonical.size(), canonical) == 0 &&
                              k[canonical.size()] == '\\');
  };
  json::object_t& from = FData->root.get_ref<json::object_t&>();
  if (std::none_of(from.begin(), from.end(), [&doomed](const auto& member) { return doomed(member.first); }))
    return false;
  // The store is made again without the keys rather than erased from in
  // place: the JSON library erases a key by copying the keys after it into
  // its place, and with memory short that leaves the store half moved. The
  // values move over (which needs no memory) and move back when a key
  // cannot be copied; what is let go is emptied from the leaves first,
  // which frees it without asking for memory.
  json kept = json::object();
  // Declared after kept, so it is destroyed first, on return and on a throw alike. After the swap
  // kept holds the old root, with the doomed values still in it.
  struct TEmptied {
    json& Value;
    ~TEmptied() { EmptyJsonFromTheLeaves(Value); }
  } emptyKept{kept};
  json::object_t& to = kept.get_ref<json::object_t&>();
  // Reserved before any value moves: a failure here needs no undoing, and the loop below then
  // never has to grow the vector.
  to.reserve(from.size());
  try {
    for (auto& [k, v] : from)
      if (!doomed(k)) to.emplace_back(k, std::move(v));
  } catch (...) {
    // The kept values stand in the same order in both containers, so walking them in step pairs
    // each value with its old place. With keys a, b, c and b doomed, a failure at c leaves only a
    // to move back; c never left.
    auto movedBack = to.begin();
    for (auto& [k, v] : from)
      if (!doomed(k) && movedBack != to.end()) v = std::move((movedBack++)->second);
    throw;
  }
  std::swap(kept, FData->root);
  return true;
}

bool TUserRegistry::DeleteKey(std::string_view key) {
  std::lock_guard lock(FMutex);
  if (!EraseKey(key)) return false;
  Save();
  return true;
}

void TUserRegistry::ReplaceKeyStrings(std::string_view key,
                                      const std::vector<std::pair<std::string, std::string>>& values) {
  std::lock_guard lock(FMutex);
  EraseKey(key);
  if (!values.empty()) {
    // The reference stays valid through the loop because no other key is inserted. When a name
    // occurs twice in the list, the last value wins.
    auto& made = FData->MakeKey(key);
    for (const auto& [name, value] : values) made[name] = value;
  }
  Save();
}

void TUserRegistry::Save() {
  std::error_code error;
  // The error code overload keeps a failure here from throwing; the outcome is judged by the write
  // below.
  std::filesystem::create_directories(FFile.parent_path(), error);
  std::string reason;
  if (!ReplaceFileContents(FFile.string(), FData->root.dump(1, '\t') + '\n', reason))
    throw ERegistryError("Cannot write the settings store " + FFile.string() + ": " + reason);
}

}  // namespace vrk::runtime
