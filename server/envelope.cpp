/*
 * Seals and opens the messages between client and server. On the client, BuildRequest picks and
 * remembers a reply code, and InterpretResponse on the same object compares the answer with it. On
 * the server, InterpretRequest takes the reply code out of the request and BuildResponse puts it
 * into the answer, so in both classes the first call must come before the second. ReadEnvelopeForm
 * and TEnvelopeGate are a cheaper check ahead of that: they scan the body without building a tree
 * and decrypt at most two blocks.
 */
#include "server/envelope.h"

#include <cstring>

#include "objectmodel/unique_id.h"
#include "server/content_json.h"
#include "server/crypto.h"

namespace vrk::server {

namespace {

// Counted in bytes, so the cut may fall inside a UTF-8 character. Both ends must cut alike or
// their keys differ.
constexpr std::size_t kMaxKeyBytes = 56;

// The cast to unsigned char matters: where char is signed, the bytes of non-ASCII UTF-8 characters
// would be negative and be trimmed as well.
std::string TrimBlanksAndControls(std::string text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

// The text parsed as a JSON object; nil when it is no JSON or no object.
// A key named twice raises EContentDuplicateKey: the message was opened,
// and it is malformed.
std::unique_ptr<TCDObject> ParseObject(const std::string& text) {
  try {
    std::unique_ptr<TVASContentData> content = TCSJSON::CreateContentDataFromString(text);
    if (dynamic_cast<TCDObject*>(content.get()) == nullptr) return nullptr;
    // Ownership is released only after the type check, so a tree of another type is still freed by
    // "content" on the return above.
    return std::unique_ptr<TCDObject>(static_cast<TCDObject*>(content.release()));
  } catch (const EContentDuplicateKey&) {
    throw;
  } catch (const EContentDataError&) {
    return nullptr;
  }
}

std::string NewReplyCode() {
  try {
    return objectmodel::TUniqueID::Make().AsText();
  } catch (const std::exception&) {
    return objectmodel::TUniqueID{}.AsText();
  }
}

}  // namespace

bool IsClientReplyCode(std::string_view text) {
  static constexpr std::string_view kForm = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const char c = text[i];
    // An "X" in the form stands for one digit 0-9 or A-F; the braces and hyphens must match
    // exactly. Lower-case digits are refused.
    if (kForm[i] != 'X' ? c != kForm[i] : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

TEnvelopeCipher MakeEnvelopeCipher(const std::string& password, std::string_view vector) {
  TEnvelopeCipher cipher;
  // Blowfish takes no empty key, so the empty password becomes one blank. The cut to 56 bytes also
  // keeps longer passwords within the 72 bytes that MakeBlowfishKey accepts.
  cipher.Key = password.empty() ? std::string(" ") : password.substr(0, kMaxKeyBytes);
  // With any other length the vector keeps its zero bytes. InterpretRequest and the gate check for
  // 8 bytes themselves, while DecryptText relies on this fallback.
  if (vector.size() == cipher.Vector.size()) std::memcpy(cipher.Vector.data(), vector.data(), vector.size());
  return cipher;
}

void EncryptText(const std::string& text, const std::string& password, std::string& data, std::string& vector) {
  std::array<std::uint8_t, 8> iv{};
  SecureRandomBytes(iv.data(), iv.size());
  const std::string ivBytes(reinterpret_cast<const char*>(iv.data()), iv.size());
  const TEnvelopeCipher cipher = MakeEnvelopeCipher(password, ivBytes);
  std::string plain = text;
  // A text of 13 bytes gets 8 - 5 = 3 blanks and one of 16 gets none. The padding needs no length
  // mark, because blanks after a JSON object are white space to the parser.
  if (plain.size() % 8 != 0) plain.append(8 - plain.size() % 8, ' ');
  data = Base64Encode(BlowfishCbcEncrypt(cipher.Key, cipher.Vector, plain));
  vector = Base64Encode(ivBytes);
}

std::string DecryptText(const std::string& data, const std::string& vector, const std::string& password) {
  try {
    std::string cipherBytes;
    std::string ivBytes;
    if (!Base64Decode(data, cipherBytes)) return {};
    // An undecodable vector does not end the work: the zero vector is used instead. In CBC a wrong
    // vector spoils only the first block, and the JSON and reply code checks in InterpretResponse
    // follow.
    if (!Base64Decode(vector, ivBytes)) ivBytes.clear();
    if (cipherBytes.size() % 8 != 0) return {};
    const TEnvelopeCipher cipher = MakeEnvelopeCipher(password, ivBytes);
    return TrimBlanksAndControls(BlowfishCbcDecrypt(cipher.Key, cipher.Vector, cipherBytes));
  } catch (const std::exception&) {
    return {};
  }
}

std::string TEncryptionHandler::SupportedType() { return TCSJSON::SupportedType(); }

namespace {

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

// Whether the first bytes of a decrypted text can begin what a client
// seals: one JSON object (after a byte order mark and blanks) whose first
// key begins "action" or "ReplyCode" (or an escape), with no zero byte.
// Bytes that end before it can tell pass.
bool CanBeginSealedText(std::string_view plain) {
  if (plain.find('\0') != std::string_view::npos) return false;
  std::size_t at = plain.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // Blanks are skipped before the brace and again before the quote. Running out of bytes means
  // "cannot tell" and passes, since the caller hands over only the first one or two blocks.
  for (const char expected : {'{', '"'}) {
    while (at < plain.size() && IsJsonBlank(plain[at])) ++at;
    if (at == plain.size()) return true;
    if (plain[at++] != expected) return false;
  }
  if (at == plain.size()) return true;
  return plain[at] == 'a' || plain[at] == 'R' || plain[at] == '\\';
}

}  // namespace

bool ReadEnvelopeForm(std::string_view body, TEnvelopeForm* form) {
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < body.size() && IsJsonBlank(body[at])) ++at;
  };
  // Skips blanks before the expected character but not after it, so once an opening quote is taken
  // "at" stands on the first character of the string.
  const auto take = [&](char c) {
    skipBlanks();
    if (at == body.size() || body[at] != c) return false;
    ++at;
    return true;
  };
  if (form != nullptr) *form = TEnvelopeForm{};
  if (!take('{')) return false;
  bool code = false;
  bool data = false;
  for (;;) {
    if (!take('"')) return false;
    // Escapes in a key are not undone. A key written with one matches neither name below and the
    // body is refused.
    const std::size_t end = body.find('"', at);
    if (end == std::string_view::npos) return false;
    const std::string_view key = body.substr(at, end - at);
    at = end + 1;
    bool* seen = key == "Code" ? &code : key == "RequestData" ? &data : nullptr;
    // Refuses an unknown key as well as the second occurrence of a known one.
    if (seen == nullptr || *seen) return false;
    *seen = true;
    if (!take(':') || !take('"')) return false;
    // Base64 characters; a "/" may come escaped.
    std::string start;
    std::size_t length = 0;
    while (at < body.size() && body[at] != '"') {
      char c = body[at];
      if (c == '\\') {
        if (at + 1 == body.size() || body[at + 1] != '/') return false;
        c = '/';
        ++at;
      } else if (!IsBase64Character(c)) {
        return false;
      }
      ++at;
      ++length;
      // The code is kept whole, so that the gate can see whether it decodes to exactly 8 bytes. Of
      // the data only 24 characters are kept, while "length" goes on counting; an escaped slash
      // counts as one character.
      if (start.size() < 24 || seen == &code) start += c;
    }
    if (at == body.size()) return false;
    ++at;
    // The form is filled while reading, so after a false result it may hold one of the texts. Its
    // content counts only when the function returns true.
    if (form != nullptr) {
      if (seen == &code) {
        form->Code = std::move(start);
      } else {
        form->DataStart = std::move(start);
        form->DataLength = length;
      }
    }
    skipBlanks();
    // A comma is taken only while one of the keys is still to come. After both, it falls through
    // to the test for "}" and fails there; an object closed after one key fails at the last
    // return.
    if (at < body.size() && body[at] == ',' && !(code && data)) {
      ++at;
      continue;
    }
    if (!take('}')) return false;
    skipBlanks();
    return at == body.size() && code && data;
  }
}

bool HasEnvelopeForm(std::string_view body) { return ReadEnvelopeForm(body, nullptr); }

TEnvelopeGate::TEnvelopeGate(const std::string& password) {
  // Goes through MakeEnvelopeCipher so that the gate decrypts with the same key bytes as
  // InterpretRequest. An empty password leaves FKey null, which MayOpenStart reads as "let
  // everything pass".
  if (!password.empty()) FKey = std::make_unique<TBlowfishKey>(MakeEnvelopeCipher(password, {}).Key);
}

// Placed here because the header only names TBlowfishKey, and destroying the unique_ptr needs the
// complete type.
TEnvelopeGate::~TEnvelopeGate() = default;

bool TEnvelopeGate::MayOpen(std::string_view requestData, std::string_view code) const {
  return MayOpenStart(requestData.substr(0, 24), requestData.size(), code);
}

bool TEnvelopeGate::MayOpen(const TEnvelopeForm& form) const {
  return MayOpenStart(form.DataStart, form.DataLength, form.Code);
}

bool TEnvelopeGate::MayServe(std::string_view body) const {
  TEnvelopeForm form;
  return ReadEnvelopeForm(body, &form) && MayOpen(form);
}

bool TEnvelopeGate::MayOpenStart(std::string_view dataStart, std::size_t dataLength, std::string_view code) const {
  if (!FKey) return true;
  std::string vectorBytes;
  if (!Base64Decode(code, vectorBytes) || vectorBytes.size() != 8) return false;
  // Tests the length of the whole data, not of the start: the 24 characters could decode although
  // the full text is not valid Base64.
  if (dataLength % 4 != 0) return false;
  // Two blocks come from 24 characters (18 bytes); a text that is not whole
  // Base64 has no whole start either.
  std::string firstBytes;
  if (!Base64Decode(dataStart.substr(0, 24), firstBytes)) return false;
  // Rounds down to whole blocks, two at most: 18 decoded bytes become 16, 11 become 8, and 5
  // become 0, which is refused below because no full block exists.
  firstBytes.resize(std::min<std::size_t>(firstBytes.size(), 16) / 8 * 8);
  if (firstBytes.empty()) return false;
  std::array<std::uint8_t, 8> vector{};
  std::memcpy(vector.data(), vectorBytes.data(), vector.size());
  // A CBC block depends only on its own ciphertext and the block before it (the vector for the
  // first), so these bytes equal the start of the full decryption.
  return CanBeginSealedText(FKey->CbcDecrypt(vector, firstBytes));
}

bool TEncryptionHandlerServer::InterpretRequest(const std::string& requestData, const std::string& code,
                                                std::string& error) {
  error.clear();
  // Cleared before anything can fail, so that a refused request leaves no message or reply code
  // from an earlier call.
  FData.reset();
  FReplyCode.clear();
  if (!IsEncrypting()) {
    std::unique_ptr<TCDObject> request = ParseObject(requestData);
    if (!request) {
      error = "Invalid content for RequestData";
      return false;
    }
    FData = std::move(request);
    return true;
  }
  std::string cipherBytes;
  std::string vectorBytes;
  std::unique_ptr<TCDObject> request;
  // The block test must precede the decryption, which raises ECryptoError for a partial block.
  // Here bad input has to end in the error text instead.
  if (Base64Decode(requestData, cipherBytes) && !cipherBytes.empty() && cipherBytes.size() % 8 == 0 &&
      Base64Decode(code, vectorBytes) && vectorBytes.size() == 8) {
    const TEnvelopeCipher cipher = MakeEnvelopeCipher(FKey, vectorBytes);
    const std::string plain = BlowfishCbcDecrypt(cipher.Key, cipher.Vector, cipherBytes);
    // Not trimmed: the blanks of the padding are JSON's own white space,
    // any other byte around the object makes it no JSON. The parser would
    // take a zero byte for the end of the text; JSON has none.
    if (plain.find('\0') == std::string::npos) {
      try {
        request = ParseObject(plain);
      } catch (const EContentDuplicateKey&) {
        // With a key, a duplicate key gets the same answer as undecipherable data; without one,
        // the exception leaves this method.
        request.reset();
      }
    }
  }
  if (!request) {
    error = "Invalid content for RequestData";
    return false;
  }
  if (!request->HasKey("ReplyCode")) {
    error = "Missing: ReplyCode";
    return false;
  }
  const auto* replyCode = dynamic_cast<const TCDSimpleValue*>(&request->GetItem("ReplyCode"));
  // The order of the tests matters: the null test precedes the uses of replyCode, and HasKey
  // precedes GetItem. A count of 2 with both names present means that nothing else is in the
  // object.
  if (request->Count() != 2 || replyCode == nullptr || replyCode->Kind() != TCDSimpleValue::TKind::String ||
      !IsClientReplyCode(replyCode->AsString()) || !request->HasKey("action") ||
      dynamic_cast<const TCDObject*>(&request->GetItem("action")) == nullptr) {
    error = "Unexpected content in RequestData";
    return false;
  }
  // Copied before RemoveKey, because replyCode points to an item owned by the request.
  FReplyCode = replyCode->AsString();
  request->RemoveKey("ReplyCode");
  FData = std::move(request);
  return true;
}

std::string TEncryptionHandlerServer::BuildResponse(TCDObject& response) const {
  if (!IsEncrypting()) return TCSJSON::ContentDataToString(response);
  // Changes the caller's object: the reply code stays in "response" after the call. FReplyCode
  // holds the client's code only after a successful InterpretRequest on this object.
  if (!response.HasKey("ReplyCode")) response.AddString("ReplyCode", FReplyCode);
  std::string data;
  std::string vector;
  EncryptText(TCSJSON::ContentDataToString(response), FKey, data, vector);
  TCDObject envelope;
  envelope.AddString("Code", vector);
  envelope.AddString("Response", data);
  return TCSJSON::ContentDataToString(envelope);
}

std::string TEncryptionHandlerClient::BuildRequest(TCDObject& request) {
  if (!IsEncrypting()) {
    FReplyCode.clear();
    return TCSJSON::ContentDataToString(request);
  }
  if (request.HasKey("ReplyCode")) {
    // A code the caller has set is used as it stands and remembered, so that InterpretResponse
    // expects that one back.
    FReplyCode = request.GetString("ReplyCode", "");
  } else {
    FReplyCode = NewReplyCode();
    request.AddString("ReplyCode", FReplyCode);
  }
  std::string data;
  std::string vector;
  EncryptText(TCSJSON::ContentDataToString(request), FKey, data, vector);
  TCDObject envelope;
  envelope.AddString("Code", vector);
  envelope.AddString("RequestData", data);
  return TCSJSON::ContentDataToString(envelope);
}

bool TEncryptionHandlerClient::InterpretResponse(const std::string& responseData, std::string& error) {
  error.clear();
  FData.reset();
  std::unique_ptr<TCDObject> outer = ParseObject(responseData);
  if (!outer) {
    error = "Invalid response data JSON";
    return false;
  }
  if (!IsEncrypting()) {
    FData = std::move(outer);
    return true;
  }
  // Empty when no encrypted request was built with this object before; there is then nothing to
  // compare the answer with.
  if (FReplyCode.empty()) {
    error = "No expected reply code defined";
    return false;
  }
  for (const char* key : {"Code", "Response"}) {
    if (!outer->HasKey(key)) {
      error = std::string("Missing: ") + key;
      return false;
    }
  }
  std::unique_ptr<TCDObject> inner =
      ParseObject(DecryptText(outer->GetString("Response", ""), outer->GetString("Code", ""), FKey));
  if (!inner) {
    error = "Invalid content for Response";
    return false;
  }
  if (!inner->HasKey("ReplyCode")) {
    error = "Missing: ReplyCode";
    return false;
  }
  // Compared before the data is handed over: an answer sealed with the same password but meant for
  // another request carries a different code and is refused.
  if (inner->GetString("ReplyCode", "") != FReplyCode) {
    error = "Bad reply code";
    return false;
  }
  inner->RemoveKey("ReplyCode");
  FData = std::move(inner);
  return true;
}

}  // namespace vrk::server
