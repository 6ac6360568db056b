#pragma once
// The encrypted envelope of the scripting server's messages.
//
// With a password every request body and every answer is a JSON object of
// two Base64 texts: the 8-byte initialisation vector ("Code") and the
// message's JSON text encrypted with Blowfish in CBC mode ("RequestData" in
// a request, "Response" in an answer). The key is the password's UTF-8
// bytes (a single blank for the empty password) cut to 56 bytes; the JSON
// text is padded with blanks to a multiple of 8 bytes, and the blanks and
// control characters at both ends of a decrypted text are dropped. Each
// vector comes from the system's secure random generator.
//
// A client puts a reply code into each request ("ReplyCode", a new GUID as
// text in braces, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case
// hexadecimal digits);
// the server sends it back inside the encrypted answer, so the client can
// tell that the answer belongs to its request. Without a password requests
// and answers are the plain JSON objects.
//
// The envelope has no check of its own that a message is whole: a server
// that opened whatever decrypts to some JSON object would take pieces cut
// from its own sealed answers, or a captured request whose blocks were
// changed. So the server opens only the exact form a client that holds the
// password sends (see InterpretRequest), with a reply code in the form the
// client makes, and the server object accepts each reply code once for as
// long as its password lives (replay_guard.h): a copy of a request keeps
// its reply code, and changing the ciphertext under the code turns it into
// random bytes, which are no such code but by a chance of about 2^-32 per
// block.
//
// One envelope object holds the state of one message exchange (the opened
// message and its reply code). The server shares only the password between
// requests: every request opens its own TEncryptionHandlerServer.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/content_data.h"

namespace vrk::server {

// The cipher of a password and a vector: the key bytes (see the file
// comment) and the vector, the 8 given bytes or 8 zero bytes when "vector"
// is not 8 bytes long.
struct TEnvelopeCipher {
  std::string Key;
  std::array<std::uint8_t, 8> Vector{};
};
TEnvelopeCipher MakeEnvelopeCipher(const std::string& password, std::string_view vector);

// Whether "text" is a reply code in the form a client makes: a GUID in
// braces with upper-case hexadecimal digits (38 characters).
bool IsClientReplyCode(std::string_view text);

// Encrypts "text" with a new vector; answers the Base64 text of the
// ciphertext and that of the vector.
void EncryptText(const std::string& text, const std::string& password, std::string& data, std::string& vector);
// Decrypts; the empty text when a Base64 text does not decode, the data is
// not a whole number of blocks, or anything else fails.
std::string DecryptText(const std::string& data, const std::string& vector, const std::string& password);

// Whether "body" has the form a client holding the password sends: one
// JSON object of exactly the texts "Code" and "RequestData" (in either
// order), each of Base64 characters (an escaped "/" aside), with JSON's
// blanks between. One pass: the listener takes it as a hint which requests
// to open first, the road reads the body itself.
bool HasEnvelopeForm(std::string_view body);
// The same, keeping the vector's text, the first 24 characters of the
// data's and its length (escapes undone).
struct TEnvelopeForm {
  std::string Code;
  std::string DataStart;
  std::size_t DataLength = 0;
};
bool ReadEnvelopeForm(std::string_view body, TEnvelopeForm* form);

// Tells, for one password, the envelopes that cannot open from their
// vector and first two blocks alone, with the key schedule made once: so
// that most forged requests are refused without decoding, decrypting and
// reading the rest. Its "no" is sure: TEncryptionHandlerServer::
// InterpretRequest refuses them too (the vector is no 8 bytes, the data no
// Base64, or its first blocks decrypt to bytes that cannot begin the text a
// client seals: after a byte order mark and blanks, "{", blanks and a key
// that begins "action" or "ReplyCode" or with an escape, and no zero byte).
// A forged envelope passes by a chance of about 2^-24. Any thread.
class TEnvelopeGate {
 public:
  // The empty password: every envelope may open.
  explicit TEnvelopeGate(const std::string& password);
  ~TEnvelopeGate();
  TEnvelopeGate(const TEnvelopeGate&) = delete;
  TEnvelopeGate& operator=(const TEnvelopeGate&) = delete;
  bool MayOpen(std::string_view requestData, std::string_view code) const;
  // The same for the texts of a body in the envelope form.
  bool MayOpen(const TEnvelopeForm& form) const;
  // Whether a request body has the envelope form and may open.
  bool MayServe(std::string_view body) const;

 private:
  bool MayOpenStart(std::string_view dataStart, std::size_t dataLength, std::string_view code) const;
  std::unique_ptr<class TBlowfishKey> FKey;
};

class TEncryptionHandler {
 public:
  explicit TEncryptionHandler(std::string key) : FKey(std::move(key)) {}
  virtual ~TEncryptionHandler() = default;
  TEncryptionHandler(const TEncryptionHandler&) = delete;
  TEncryptionHandler& operator=(const TEncryptionHandler&) = delete;

  const std::string& Key() const { return FKey; }
  bool IsEncrypting() const { return !FKey.empty(); }
  // The last opened message; ExtractData hands it over.
  TCDObject* Data() const { return FData.get(); }
  std::unique_ptr<TCDObject> ExtractData() { return std::move(FData); }
  void SetData(std::unique_ptr<TCDObject> data) { FData = std::move(data); }
  const std::string& ReplyCode() const { return FReplyCode; }
  // "application/json".
  static std::string SupportedType();

 protected:
  std::string FKey;
  std::string FReplyCode;
  std::unique_ptr<TCDObject> FData;
};

class TEncryptionHandlerServer : public TEncryptionHandler {
 public:
  using TEncryptionHandler::TEncryptionHandler;
  // Opens a request: "requestData" (the Base64 ciphertext with a key, the
  // JSON text without) and "code" (the Base64 vector). On success Data()
  // holds the request object without its "ReplyCode"; false with "error"
  // ("Invalid content for RequestData", "Missing: ReplyCode", "Unexpected
  // content in RequestData") otherwise.
  //
  // With a key only what a client holding the password sends is opened: a
  // vector of 8 bytes, a ciphertext of whole blocks, and a text that is one
  // JSON object (blanks around it, no other bytes) holding exactly "action"
  // (an object) and "ReplyCode" (a text in the form IsClientReplyCode
  // takes). Everything else, a key named
  // twice too, is refused the same way: the request did not come from such
  // a client. Without a key a request that names a key twice raises
  // EContentDuplicateKey.
  bool InterpretRequest(const std::string& requestData, const std::string& code, std::string& error);
  // The answer body: the JSON text of the object without a key; with one,
  // the envelope of the object with the request's reply code added (an
  // object that holds "ReplyCode" already keeps its own).
  std::string BuildResponse(TCDObject& response) const;
};

class TEncryptionHandlerClient : public TEncryptionHandler {
 public:
  using TEncryptionHandler::TEncryptionHandler;
  // The request body: the object's JSON text without a key; with one, the
  // envelope {"Code", "RequestData"} of the object with a reply code (its
  // own "ReplyCode", else a new GUID text, which is added).
  std::string BuildRequest(TCDObject& request);
  // Opens an answer; false with "error" ("Invalid response data JSON", "No
  // expected reply code defined", "Missing: Code", "Missing: Response",
  // "Invalid content for Response", "Missing: ReplyCode", "Bad reply code").
  bool InterpretResponse(const std::string& responseData, std::string& error);
};

}  // namespace vrk::server
