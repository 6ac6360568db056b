// The envelope: Blowfish against the published variable-key vectors and
// against pycryptodome, sealing and opening both ways against Python, and
// what a broken or foreign envelope does.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <tuple>

#include "server/content_json.h"
#include "server/crypto.h"
#include "server/envelope.h"
#include "server/tests/python_support.h"

namespace vrk::server::testing {
namespace {

// Reads two digits per byte, so "FEDC" gives the bytes FE and DC. An odd last digit is ignored,
// and a pair that does not start with a hexadecimal digit makes std::stoi throw.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// The high four bits come first: F9 gives kDigits[15] and kDigits[9], "F9". The digits are upper
// case because the result is compared as text with the table below.
std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < count; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Eric Young's set_key test data, published with Blowfish's test vectors:
// keys of 1 to 24 leading bytes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677
// encrypting FEDCBA9876543210.
const char* const kVariableKeyCiphertexts[24] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
    "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
    "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
    "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080"};

// The leading bytes of the 24-byte key: length 3 gives F0 E1 D2. The cut is made after the
// hexadecimal text is decoded, so length counts bytes and not digits.
std::string KeyOfLength(int length) {
  return FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677").substr(0, length);
}

std::array<std::uint8_t, 8> PlainBlock() {
  std::array<std::uint8_t, 8> block{};
  const std::string bytes = FromHex("FEDCBA9876543210");
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

// Checks each ciphertext twice: against the table here, where entry length - 1 belongs to the key
// of that length, and through a file with one JSON object per line that the Python script reads.
TEST(Blowfish, VariableKeyVectorsOfOneTo24Bytes) {
  std::ofstream blocks(TempPath("blowfish-blocks.json"));
  for (int length = 1; length <= 24; ++length) {
    SCOPED_TRACE(length);
    const std::array<std::uint8_t, 8> cipher = BlowfishEncryptBlock(KeyOfLength(length), PlainBlock());
    const std::string hex = ToHex(cipher.data(), cipher.size());
    EXPECT_EQ(hex, kVariableKeyCiphertexts[length - 1]);
    const std::string key = KeyOfLength(length);
    blocks << "{\"key\": \"" << ToHex(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())
           << "\", \"block\": \"" << hex << "\"}\n";
  }
  // Closed before the script starts, so that the last buffered lines are in the file it reads.
  blocks.close();
  if (VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)"))
    ExpectPythonScript("envelope_checks.py", {"blocks", TempPath("blowfish-blocks.json")});
  // An empty key is an error at this level; the empty password in CheckPasswords is used through
  // EncryptText instead.
  EXPECT_THROW(BlowfishEncryptBlock("", PlainBlock()), ECryptoError);
}

TEST(Base64, StrictDecodingAgainstTheEncoder) {
  // Lengths 0 to 4 cover the endings of Base64: one byte over a group of three needs "==", two
  // need "=", none needs no padding. The explicit length 4 keeps the text from ending at its
  // leading zero byte.
  for (const std::string& bytes :
       {std::string(), std::string("f"), std::string("fo"), std::string("foo"), std::string("\0\xff\x10\x80", 4)}) {
    std::string decoded;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes), decoded));
    EXPECT_EQ(decoded, bytes);
  }
  // The bits of "fo" are 01100110 01101111, in groups of six 25, 38 and 60 (after two zero bits
  // are added), which are "Z", "m" and "8"; one "=" fills the group of four.
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  // Starts with content, so the first failure shows that the output is cleared; the later ones
  // show that no partly decoded bytes stay behind.
  std::string decoded = "kept?";
  // In turn: padding left out, padding inside, a blank, a line end, a foreign character, padding
  // in front, and two complete texts joined. A lenient decoder would take several of these.
  for (const char* bad : {"Zm8", "Zm=8", "Z m8", "Zm8=\n", "Zm8*", "=Zm8", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad, decoded)) << bad;
    EXPECT_TRUE(decoded.empty());
  }
}

// The passwords of the checks: 1 to 3 bytes (and the empty password's single
// blank) are keys pycryptodome only takes repeated; 4, 56 and 60 bytes (the
// last cut to 56); non-ASCII, and one whose cut falls inside a character.
std::vector<std::string> CheckPasswords() {
  // "é" is two bytes in UTF-8, so after 55 times "z" the 56th byte is its first half, and the cut
  // leaves a key that is not valid UTF-8. In the 60-byte password the cut leaves 30 "x" and 26
  // "y".
  return {"",
          "a",
          "ab",
          "abc",
          "pass",
          std::string(56, 'k'),
          std::string(30, 'x') + std::string(30, 'y'),
          "Pässwörd mit Ümlauten – und €",
          std::string(55, 'z') + "é" + "tail"};
}

// Texts of 0, 7, 16 (unpadded) and 17 (padded to 24) bytes, and non-ASCII.
std::vector<std::string> CheckTexts() {
  // The last text is 14 characters but 23 bytes, so it is padded to 24. Padding counted in
  // characters would add 2 blanks and end at 25 bytes, which is no whole number of blocks.
  return {"", "{\"a\":1}", "{\"abcdefghij\":1}", "{\"abcdefghijk\":1}", "{\"ÄÖÜ\": \"日本語\"}"};
}

TEST(Envelope, SixteenBytesStayUnpaddedSeventeenArePaddedTo24) {
  std::string data;
  std::string vector;
  std::string cipher;
  // Sixteen bytes are exactly two 8-byte blocks, and no further block is added to mark the
  // padding. A receiver that expects PKCS padding could not open this.
  EncryptText(std::string(16, 'a'), "pass", data, vector);
  ASSERT_TRUE(Base64Decode(data, cipher));
  EXPECT_EQ(cipher.size(), 16u);
  EncryptText(std::string(17, 'a'), "pass", data, vector);
  ASSERT_TRUE(Base64Decode(data, cipher));
  EXPECT_EQ(cipher.size(), 24u);
  // The 7 bytes added to reach 24 are gone again after opening.
  EXPECT_EQ(DecryptText(data, vector, "pass"), std::string(17, 'a'));
  // Blanks at the ends of the text are not told from padding.
  EncryptText("  x  ", "pass", data, vector);
  EXPECT_EQ(DecryptText(data, vector, "pass"), "x");
}

// Seals each of the 9 passwords with each of the 5 texts, opens the result here and writes it out
// for the Python script, then has the script seal the same 45 pairs and opens those here. The
// first half needs no Python, so it also runs where the script cannot.
TEST(Envelope, SealedHereOpensInPythonAndSealedInPythonOpensHere) {
  const std::string ours = TempPath("envelope-ours.json");
  const std::string theirsIn = TempPath("envelope-texts.json");
  const std::string theirs = TempPath("envelope-theirs.json");
  {
    // The block around these streams closes them at its end, so both files are complete before the
    // script reads them.
    std::ofstream sealed(ours);
    std::ofstream texts(theirsIn);
    std::set<std::string> vectors;
    for (const std::string& password : CheckPasswords())
      for (const std::string& text : CheckTexts()) {
        TCDObject line;
        line.AddString("password", password);
        line.AddString("text", text);
        // Written before the vector and data are added to the line: this file hands the script the
        // password and text alone, and it has to seal them itself.
        texts << TCSJSON::ContentDataToString(line) << "\n";
        std::string data;
        std::string vector;
        EncryptText(text, password, data, vector);
        // insert reports false for a vector already in the set. A vector used again under one
        // password would make equal texts give equal ciphertexts.
        EXPECT_TRUE(vectors.insert(vector).second) << "a vector came twice";
        EXPECT_EQ(DecryptText(data, vector, password), text);
        line.AddString("code", vector);
        line.AddString("data", data);
        sealed << TCSJSON::ContentDataToString(line) << "\n";
      }
  }
  // A password longer than 56 bytes is its first 56 bytes.
  std::string data;
  std::string vector;
  // 26 + 26 + 4 characters, exactly the longest key that counts.
  const std::string first56 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  ASSERT_EQ(first56.size(), 56u);
  EncryptText("{\"x\": 1}", first56 + "beyond", data, vector);
  EXPECT_EQ(DecryptText(data, vector, first56), "{\"x\": 1}");
  // The counterpart of the check above: with the 56th byte missing the key is another one, so that
  // byte does take part.
  EXPECT_NE(DecryptText(data, vector, first56.substr(0, 55)), "{\"x\": 1}");

  // Leaves the test here, after the checks that need no Python, since the rest reads files the
  // script writes.
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  ExpectPythonScript("envelope_checks.py", {"open", ours});
  // An assertion that ends the test, because the loop below would otherwise read a missing or
  // stale file.
  ASSERT_TRUE(ExpectPythonScript("envelope_checks.py", {"seal", theirsIn, theirs}));
  std::ifstream sealed(theirs);
  std::string line;
  int count = 0;
  while (std::getline(sealed, line)) {
    std::unique_ptr<TVASContentData> content = TCSJSON::CreateContentDataFromString(line);
    const TCDObject& item = ContentAs<TCDObject>(*content);
    const std::string text = item.GetString("text", "");
    // The "code" field holds the vector, as in the lines written above. The password is read back
    // from the same line, so each line is checked on its own.
    EXPECT_EQ(DecryptText(item.GetString("data", ""), item.GetString("code", ""), item.GetString("password", "")), text)
        << item.GetString("password", "");
    ++count;
  }
  // Guards against a file that is empty or cut short, where the loop would pass without checking
  // the missing lines. 9 passwords and 5 texts make 45 lines.
  EXPECT_EQ(count, static_cast<int>(CheckPasswords().size() * CheckTexts().size()));
}

// One full exchange with a client outside this code: the script writes the request, the server
// opens it and seals an answer, and the script checks that answer.
TEST(Envelope, APythonRequestOpensAndItsAnswerCarriesTheReplyCodeBack) {
  if (!VRK_AVAILABLE(HavePythonWithCrypto(), "python3 with pycryptodome (python3-pycryptodome)")) return;
  const std::string password = "Grüße 4 you";
  const std::string request = TempPath("envelope-request.json");
  ASSERT_TRUE(ExpectPythonScript("envelope_checks.py", {"request", password, request}));
  std::unique_ptr<TVASContentData> outer = TCSJSON::CreateContentDataFromString(ReadWholeFile(request));
  TEncryptionHandlerServer server(password);
  std::string error;
  // The outer object carries the ciphertext in "RequestData" and the vector in "Code"; the reply
  // code is inside the ciphertext.
  ASSERT_TRUE(server.InterpretRequest(ContentAs<TCDObject>(*outer).GetString("RequestData", ""),
                                      ContentAs<TCDObject>(*outer).GetString("Code", ""), error))
      << error;
  // InterpretRequest takes the reply code out of the data and keeps it for the answer, so code
  // that works on the request sees only the rest.
  EXPECT_FALSE(server.Data()->HasKey("ReplyCode"));
  EXPECT_TRUE(server.Data()->HasKey("action"));
  TCDObject answer;
  answer.AddObject("namedobjects");
  const std::string response = TempPath("envelope-response.json");
  std::ofstream(response) << server.BuildResponse(answer);
  // The answer was built without a reply code, so the one the script is told to expect can only
  // come from the server, which kept it from the request.
  ExpectPythonScript("envelope_checks.py", {"response", password, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", response});
}

// Goes through the failures of both sides in the order the checks meet them, each with the exact
// message, since a changed message would otherwise go unnoticed.
TEST(Envelope, BrokenOrForeignEnvelopesOpenToNothing) {
  std::string data;
  std::string vector;
  EncryptText("{\"ReplyCode\": \"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\", \"action\": {}}", "right", data, vector);
  TEncryptionHandlerServer server("right");
  std::string error;
  // The intact envelope must open first; otherwise the failures below could come from the sealing
  // and not from the damage done to it.
  EXPECT_TRUE(server.InterpretRequest(data, vector, error)) << error;
  EXPECT_EQ(server.ReplyCode(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  struct TCase {
    std::string Data;
    std::string Vector;
    std::string Password;
  };
  std::string cipher;
  ASSERT_TRUE(Base64Decode(data, cipher));
  // Each case changes one thing in the envelope that just opened. Cutting 3 bytes off the
  // ciphertext leaves valid Base64 but no whole number of 8-byte blocks.
  const std::vector<TCase> cases = {
      {"not base64!", vector, "right"},
      {Base64Encode(cipher.substr(0, cipher.size() - 3)), vector, "right"},
      {data, vector, "wrong"},
      {data, "", "right"},
      {"", vector, "right"},
  };
  // A new server for each case, so the null Data is not affected by an earlier success. The
  // message is the same for damage and for a wrong password.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Data + " " + c.Vector + " " + c.Password);
    TEncryptionHandlerServer opener(c.Password);
    EXPECT_FALSE(opener.InterpretRequest(c.Data, c.Vector, error));
    EXPECT_EQ(error, "Invalid content for RequestData");
    EXPECT_EQ(opener.Data(), nullptr);
  }
  // A request without a reply code is refused; the client sees a foreign
  // or damaged answer.
  EncryptText("{\"action\": {}}", "right", data, vector);
  // This text decrypts and parses well, so it gets a message of its own instead of the general
  // one.
  EXPECT_FALSE(server.InterpretRequest(data, vector, error));
  EXPECT_EQ(error, "Missing: ReplyCode");
  TEncryptionHandlerClient client("right");
  // The missing reply code is reported before the answer is looked at: "{}" would otherwise fail
  // for its missing Code.
  EXPECT_FALSE(client.InterpretResponse("{}", error));
  EXPECT_EQ(error, "No expected reply code defined");
  TCDObject request;
  // A reply code already in the request is used as it stands; a fresh one is made when there is
  // none, as the last test shows.
  request.AddString("ReplyCode", "mine");
  client.BuildRequest(request);
  EXPECT_EQ(client.ReplyCode(), "mine");
  // The rows follow the order of the checks: the JSON, then Code, then Response, then the
  // decryption. In the third row Code is present but empty, and Response is what is reported
  // missing, so an empty text counts as present.
  for (const auto& [answer, expected] : std::vector<std::pair<std::string, std::string>>{
           {"[", "Invalid response data JSON"},
           {"{\"Response\": \"\"}", "Missing: Code"},
           {"{\"Code\": \"\"}", "Missing: Response"},
           {"{\"Code\": \"\", \"Response\": \"AAAAAAAAAAA=\"}", "Invalid content for Response"}}) {
    EXPECT_FALSE(client.InterpretResponse(answer, error));
    EXPECT_EQ(error, expected);
  }
  // An answer that holds a reply code keeps its own.
  TEncryptionHandlerServer answering("right");
  TCDObject own;
  // Key and envelope are right here, so the answer decrypts; it fails because the client still
  // expects "mine" from the request above.
  own.AddString("ReplyCode", "theirs");
  const std::string built = answering.BuildResponse(own);
  EXPECT_FALSE(client.InterpretResponse(built, error));
  EXPECT_EQ(error, "Bad reply code");
  // Without a key the messages are plain JSON.
  TEncryptionHandlerServer plain("");
  // No reply code is demanded in this mode, although the same content was refused above when it
  // was sealed.
  EXPECT_TRUE(plain.InterpretRequest("{\"action\": {}}", "", error));
  TCDObject object;
  object.AddInteger("n", 1);
  EXPECT_EQ(plain.BuildResponse(object), "{\"n\":1}");
}

// The ciphertext of "plain" (padded with blanks) under "password" and the
// vector, both as Base64.
std::pair<std::string, std::string> Sealed(const std::string& password, std::string plain,
                                           const std::string& vector = "8 bytes!") {
  // Adds the blanks up to the next multiple of 8: 17 bytes get 7, 16 get none. The text is
  // otherwise sealed as given, and the vector is the caller's choice, so tests can seal content
  // that a client would not build and repeat it exactly.
  if (plain.size() % 8 != 0) plain.append(8 - plain.size() % 8, ' ');
  const TEnvelopeCipher cipher = MakeEnvelopeCipher(password, vector);
  return {Base64Encode(BlowfishCbcEncrypt(cipher.Key, cipher.Vector, plain)), Base64Encode(vector)};
}

// The gate before an envelope is opened (TEnvelopeGate) never stops one
// that opens, in any form a client may seal its text (blanks and a byte
// order mark in front, either key first, an escaped key, more blanks than
// two blocks hold) or send its body (blanks, "\/", either key first). It
// stops forged envelopes from their first blocks, and each it stops the
// opening refuses too.
TEST(Envelope, TheGateStopsForgedEnvelopesAndNeverOneThatOpens) {
  const std::string reply = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
  // Closes the object, so the texts below supply just the beginning, the part their variations are
  // about.
  const std::string rest = "\"ReplyCode\":\"" + reply + "\"}";
  // The 40 blanks fill five whole blocks, so the first two blocks of that text show no brace at
  // all, and the gate still has to let it through.
  const std::vector<std::string> texts = {
      R"({"action":{"name":"getlast"},)" + rest,
      "{\"ReplyCode\": \"" + reply + "\", \"action\": {\"commands\": [\"sum 1 2\"]}}",
      " \n\t\r{ \"action\" : {}, " + rest,
      "\xEF\xBB\xBF{\"action\":{}," + rest,
      "{\"\\u0061ction\":{}," + rest,
      std::string(40, ' ') + "{\"action\":{}," + rest,
      "{\n  \"action\": {}, " + rest,
  };
  const TEnvelopeGate gate("right");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto [data, vector] = Sealed("right", text);
    TEncryptionHandlerServer server("right");
    std::string error;
    // Opening is tested before the gate is asked, because the gate's promise covers only envelopes
    // that do open.
    ASSERT_TRUE(server.InterpretRequest(data, vector, error)) << error;
    EXPECT_TRUE(gate.MayOpen(data, vector));
    std::string escaped = data;
    // After a replacement the slash stands at at + 1, so the search goes on at at + 2. From at + 1
    // it would find the same slash again and never end. "ab/c" becomes "ab\/c", and the search
    // resumes at the "c".
    for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at + 2))
      escaped.replace(at, 1, "\\/");
    // The same envelope as a whole body in three spellings: Code first, RequestData first with
    // escaped slashes, and spread over lines with blanks around the colons.
    for (const std::string& body :
         {R"({"Code": ")" + vector + R"(", "RequestData": ")" + data + "\"}",
          R"({"RequestData":")" + escaped + R"(","Code":")" + vector + "\"}",
          "\n{\n  \"Code\" : \"" + vector + "\",\n  \"RequestData\" : \"" + data + "\"\n}\n"}) {
      EXPECT_TRUE(HasEnvelopeForm(body)) << body;
      EXPECT_TRUE(gate.MayServe(body)) << body;
    }
  }

  // Forged envelopes, and a request sealed with another password.
  std::mt19937 random(20270102);
  // Counts the random envelopes that the gate lets through. The generator above has a fixed seed,
  // so a failure comes back with the same bytes on the next run.
  int passed = 0;
  const int tries = 20000;
  for (int i = 0; i < tries; ++i) {
    std::string vector(8, '\0');
    // From 8 bytes (i = 0) to 72 (i = 8), then from 8 again. These are whole blocks, so the gate
    // cannot turn them away for their length and has to judge the content.
    std::string ciphertext(8 * (1 + i % 9), '\0');
    for (char& c : vector) c = static_cast<char>(random());
    for (char& c : ciphertext) c = static_cast<char>(random());
    std::string data = Base64Encode(ciphertext);
    std::string code = Base64Encode(vector);
    // 200 of the 20000 tries use a well-formed request sealed with another password in place of
    // random bytes, under the same random vector.
    if (i % 100 == 0) std::tie(data, code) = Sealed("wrong", texts[0], vector);
    const bool mayOpen = gate.MayOpen(data, code);
    passed += mayOpen ? 1 : 0;
    TEncryptionHandlerServer server("right");
    std::string error;
    // Holds in one direction only: what the gate stops must not open. What it lets through may
    // still be refused on opening, so nothing is demanded there.
    if (!mayOpen) {
      ASSERT_FALSE(server.InterpretRequest(data, code, error)) << "the gate stopped an envelope that opens";
    }
    // MayServe reads the two texts out of a body, and its verdict must agree with MayOpen on the
    // texts themselves.
    ASSERT_EQ(gate.MayServe(R"({"Code": ")" + code + R"(", "RequestData": ")" + data + "\"}"), mayOpen);
  }
  // Some are allowed through, since random first blocks can happen to decrypt to the start of a
  // possible request. The limit is 2 in 20000, one in 10000.
  EXPECT_LE(passed, 2) << "of " << tries << " forged envelopes";
  // What cannot open by its vector or data alone.
  EXPECT_FALSE(gate.MayOpen(Sealed("right", texts[0]).first, Base64Encode("7 bytes")));
  // "AAAA" is valid Base64 but decodes to 3 bytes, less than one block. In the next line the added
  // "A" makes the length no multiple of four.
  EXPECT_FALSE(gate.MayOpen("AAAA", Base64Encode("8 bytes!")));
  EXPECT_FALSE(gate.MayOpen(Sealed("right", texts[0]).first + "A", Base64Encode("8 bytes!")));
  // Without a key there is nothing to decrypt, so the gate does not judge the texts.
  EXPECT_TRUE(TEnvelopeGate("").MayOpen("anything", "at all"));
}

// The envelope form is exactly the two Base64 texts, with blanks between.
TEST(Envelope, TheEnvelopeFormIsTwoBase64TextsAndNothingElse) {
  const char* const notTheForm[] = {
      "",
      "[]",
      "{}",
      R"({"Code": "AAAAAAAAAAA="})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AAAA", "More": ""})",
      R"({"Code": "AAAAAAAAAAA=", "Code": "AAAA"})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AA\u0041A"})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AA!A"})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": 7})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AAAA"} x)",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AAAA",})",
      R"({"Code": "AAAAAAAAAAA=" "RequestData": "AAAA"})",
      R"({"Code": "AAAAAAAAAAA=", "RequestData": "AAAA)",
  };
  for (const char* body : notTheForm) EXPECT_FALSE(HasEnvelopeForm(body)) << body;
  TEnvelopeForm form;
  ASSERT_TRUE(
      ReadEnvelopeForm(" {\"RequestData\" :\"ab\\/cd" + std::string(40, 'e') + "\", \"Code\":\"xyz=\"} ", &form));
  // "xyz=" is too short for an 8-byte vector and is still read: the form checks the spelling, not
  // the decoded length.
  EXPECT_EQ(form.Code, "xyz=");
  // DataStart keeps the first 24 characters, here 5 + 19. They decode to 18 bytes, enough for the
  // first two blocks of 8.
  EXPECT_EQ(form.DataStart, "ab/cd" + std::string(19, 'e'));
  // Counted over the whole text with "\/" as one character: 5 + 40 = 45, although 46 characters
  // stand in the body.
  EXPECT_EQ(form.DataLength, 45u);
}

// With a key only the form a client holding the password sends opens: a
// piece cut from a sealed answer, or bytes a forger could flip, do not.
TEST(Envelope, OnlyTheFormOfAClientRequestOpens) {
  // One plaintext and the result expected after it is sealed with the right password, so a refusal
  // comes from the content and not from the key.
  struct TCase {
    const char* What;
    std::string Plain;
    const char* Error;  // nullptr: opens
  };
  // The two messages mark two stages: the first is for a plaintext that does not parse as one JSON
  // object without repeated keys, the second for an object whose members are not those of a
  // request.
  const char* const invalid = "Invalid content for RequestData";
  const char* const unexpected = "Unexpected content in RequestData";
  const TCase cases[] = {
      {"a request", R"({"action":{"name":"getlast"},"ReplyCode":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"})", nullptr},
      {"the reply code first, blanks around",
       " \n{\"ReplyCode\": \"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\", \"action\": {}}\t ", nullptr},
      // The reply code is a GUID as the client makes it: bytes changed
      // under it turn it into something else.
      {"a reply code in lower case", R"({"action":{},"ReplyCode":"{6f9619ff-8b86-d011-b42d-00c04fc964ff}"})",
       unexpected},
      {"a reply code without braces", R"({"action":{},"ReplyCode":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})",
       unexpected},
      {"a reply code of other characters", R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964F!}"})",
       unexpected},
      {"a reply code of another length", R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF0}"})",
       unexpected},
      {"a short reply code", R"({"action":{},"ReplyCode":"r"})", unexpected},
      {"a sealed answer", R"({"exceptions":[""],"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})", unexpected},
      {"an answer's key beside the request",
       R"({"action":{},"Response":"x","ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})", unexpected},
      {"no action", R"({"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})", unexpected},
      {"an action that is no object", R"({"action":["getlast"],"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})",
       unexpected},
      {"a reply code that is no text", R"({"action":{},"ReplyCode":7})", unexpected},
      {"no reply code", R"({"action":{}})", "Missing: ReplyCode"},
      {"a reply code twice",
       R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","ReplyCode":"{00000000-0000-0000-0000-000000000001}"})",
       invalid},
      {"an array", R"([{"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"}])", invalid},
      {"zero bytes as padding",
       std::string(R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})") + std::string(3, '\0'),
       invalid},
      {"anything after a zero byte",
       std::string(R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})") + std::string(1, '\0') +
           "\x93z",
       invalid},
      {"a control byte in front", "\x01{\"action\":{},\"ReplyCode\":\"r\"}", invalid},
      {"bytes that are no UTF-8", "{\"action\":{},\"ReplyCode\":\"\xff\xfe\"}", invalid},
      {"two objects", R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"}{})", invalid},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Sealed adds blanks up to a whole block, so in the case with zero bytes at the end, blanks
    // may follow them; the zeros are still refused.
    const auto [data, vector] = Sealed("right", c.Plain);
    TEncryptionHandlerServer server("right");
    std::string error;
    const bool opened = server.InterpretRequest(data, vector, error);
    EXPECT_EQ(opened, c.Error == nullptr) << error;
    if (c.Error == nullptr) {
      // Only the action is left for the caller: the reply code has moved to ReplyCode().
      EXPECT_EQ(server.Data()->GetKeys(), std::vector<std::string>{"action"});
      EXPECT_TRUE(IsClientReplyCode(server.ReplyCode())) << server.ReplyCode();
    } else {
      EXPECT_EQ(error, c.Error);
      EXPECT_EQ(server.Data(), nullptr);
      // Empty even where the plaintext held a well-formed reply code, as in the sealed answer: a
      // refused request leaves nothing behind to answer with.
      EXPECT_EQ(server.ReplyCode(), "");
    }
  }
  // The vector is 8 bytes, the ciphertext whole blocks, both in Base64.
  const auto [data, vector] = Sealed("right", R"({"action":{},"ReplyCode":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})");
  std::string cipher;
  ASSERT_TRUE(Base64Decode(data, cipher));
  // Starts from an envelope in the accepted form and spoils its vector or its data. "8 bytes!" has
  // the right length as raw bytes, but its blank and "!" are not Base64. Cutting 4 bytes off the
  // ciphertext leaves half a block.
  for (const auto& [what, badData, badVector] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"a vector of 7 bytes", data, Base64Encode("7 bytes")},
           {"a vector of 9 bytes", data, Base64Encode("9 bytes!!")},
           {"no vector", data, ""},
           {"a vector that is no Base64", data, "8 bytes!"},
           {"a block cut in two", Base64Encode(cipher.substr(0, cipher.size() - 4)), vector},
           {"no ciphertext", "", vector}}) {
    TEncryptionHandlerServer server("right");
    std::string error;
    EXPECT_FALSE(server.InterpretRequest(badData, badVector, error)) << what;
    EXPECT_EQ(error, invalid) << what;
  }
}

// The whole round trip between the two classes here, without Python: the client makes a reply
// code, the server returns it inside the sealed answer, and the client compares it with its own.
TEST(Envelope, ANewRequestGetsAFreshReplyCodeAndAnswersOpenOnlyForIt) {
  TEncryptionHandlerClient client("secret");
  TCDObject request;
  request.AddObject("action");
  const std::string body = client.BuildRequest(request);
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(client.ReplyCode().size(), 38u);
  std::unique_ptr<TVASContentData> outer = TCSJSON::CreateContentDataFromString(body);
  TEncryptionHandlerServer server("secret");
  std::string error;
  ASSERT_TRUE(server.InterpretRequest(ContentAs<TCDObject>(*outer).GetString("RequestData", ""),
                                      ContentAs<TCDObject>(*outer).GetString("Code", ""), error));
  // The code does not stand in the outer object as a field of its own; the server can have it only
  // from the decrypted text.
  EXPECT_EQ(server.ReplyCode(), client.ReplyCode());
  TCDObject answer;
  answer.AddBoolean("done", true);
  // The answer holds no reply code when it is passed in; BuildResponse adds the one from the
  // request, and InterpretResponse would refuse the answer with another.
  ASSERT_TRUE(client.InterpretResponse(server.BuildResponse(answer), error)) << error;
  // The client takes the reply code out again, so its data equals the answer as the server's
  // caller built it.
  EXPECT_EQ(TCSJSON::ContentDataToString(*client.Data()), "{\"done\":true}");
}

}  // namespace
}  // namespace vrk::server::testing
