// Small user-defined soil-model libraries for the tests of the library
// scan: one source, one variant per library (UDSM_VARIANT).
//   1 full: two models; Windows-1252 names; three parameters, one state
//     variable; model 2 answers an empty name.
//   2 bare: User_Mod only (spelt in lower case), so every default applies.
//   3 negative: a model count of -1.
//   4 huge: a parameter count of 10 001.
//   5 none: no User_Mod at all.
#include <cstdint>
#include <cstring>

#define UDSM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] void Put(unsigned char* buffer, const char* text) {
  const std::size_t length = std::strlen(text);
  buffer[0] = static_cast<unsigned char>(length);
  std::memcpy(buffer + 1, text, length);
}

}  // namespace

#if UDSM_VARIANT == 2
UDSM_EXPORT void user_mod() {}
#elif UDSM_VARIANT != 5
UDSM_EXPORT void User_Mod() {}
#endif

#if UDSM_VARIANT == 1
UDSM_EXPORT void GetModelCount(std::int32_t* count) { *count = 2; }
UDSM_EXPORT void GetModelName(std::int32_t* model, unsigned char* buffer, std::int32_t /*size*/) {
  // "Argile molle" with an e acute in Windows-1252 for model 1.
  Put(buffer, *model == 1 ? "Argile \xe9tendue" : "");
}
UDSM_EXPORT void GetParamCount(std::int32_t* /*model*/, std::int32_t* count) { *count = 3; }
UDSM_EXPORT void GetParamName(std::int32_t* model, std::int32_t* item, unsigned char* buffer, std::int32_t) {
  const char* names[] = {"E", "nu", "phi"};
  Put(buffer, *model == 1 ? names[*item - 1] : "p");
}
UDSM_EXPORT void GETPARAMUNIT(std::int32_t*, std::int32_t* item, unsigned char* buffer, std::int32_t) {
  const char* units[] = {"F/L2", "-", "DEG"};
  Put(buffer, units[*item - 1]);
}
UDSM_EXPORT void GetStateVarCount(std::int32_t*, std::int32_t* count) { *count = 1; }
UDSM_EXPORT void GetStateVarName(std::int32_t*, std::int32_t*, unsigned char* buffer, std::int32_t) {
  Put(buffer, "e");
}
#elif UDSM_VARIANT == 3
UDSM_EXPORT void GetModelCount(std::int32_t* count) { *count = -1; }
#elif UDSM_VARIANT == 4
UDSM_EXPORT void GetModelCount(std::int32_t* count) { *count = 1; }
UDSM_EXPORT void GetParamCount(std::int32_t*, std::int32_t* count) { *count = 10001; }
#endif
