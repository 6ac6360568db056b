// The request road and the endpoints, fed without a network: the status
// codes and texts of the road, the envelope, crash reports without the
// password, and each endpoint over fake adapters.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>

#include "objectmodel/enum_property.h"
#include "server/crypto.h"
#include "server/endpoints.h"
#include "server/envelope.h"
#include "server/fuzz/server_exercise.h"
#include "server/tests/server_test_support.h"

namespace vrk::server::testing {
namespace {

// The blank inside the password matters to the crash report test: the report shows blanks as
// narrow no-break spaces, so the password has to be found in that form as well as in its plain
// one.
constexpr const char* kPassword = "correct horse";

// Gives null for an answer without content and for content that is not a JSON object. The type is
// tested before release(), so on a mismatch "content" still owns the parsed value and frees it.
std::unique_ptr<TCDObject> BodyOf(const TResponseInfo& response) {
  if (!response.HasContent) return nullptr;
  std::unique_ptr<TVASContentData> content = TCSJSON::CreateContentDataFromString(response.ContentText);
  if (dynamic_cast<TCDObject*>(content.get()) == nullptr) return nullptr;
  return std::unique_ptr<TCDObject>(static_cast<TCDObject*>(content.release()));
}

std::string Text(const TVASContentData& value) { return ContentAs<TCDSimpleValue>(value).AsString(); }

// GoogleTest builds a new fixture for each test, so a password, an inactive project or a list of
// recorded commands set by one test does not reach the next. The server starts with an empty
// password, which means plain JSON both ways until a test calls SetPassword.
class RequestRoadTest : public ::testing::Test {
 protected:
  // The commands are registered before the world is made, and the world comes before the adapters,
  // which are built on a reference to it.
  RequestRoadTest() {
    commands::testing::RegisterTestCommands();
    World = std::make_unique<commands::testing::TCommandWorld>();
    Adapters = std::make_shared<TFakeAdapters>(*World);
    Loop = std::make_shared<TTestMainLoop>();
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, "", Loop);
    Server->AddServerInterface(Adapters);
  }
  // Takes things down in the reverse order. The resets are written out because members are
  // destroyed after this body: left to that, the world would outlive the registration of its
  // commands. The last call is static and its result is dropped; it is made for its effect on the
  // exception text, which belongs to the class and would otherwise stay for the next test.
  ~RequestRoadTest() override {
    Server.reset();
    Adapters.reset();
    World.reset();
    commands::testing::UnregisterTestCommands();
    TVrkAppServer::GetLastExceptionText(true);
  }

  TResponseInfo Post(const std::string& path, const std::string& json) {
    return Send(*Server, *Loop, JsonPost(path, json));
  }
  // The body of a 200 answer.
  std::unique_ptr<TCDObject> Answer(const std::string& path, const std::string& json) {
    const TResponseInfo response = Post(path, json);
    // ASSERT_EQ cannot be used in a function that returns a value, so a wrong status is reported
    // and the function goes on; the result is null when that answer holds no JSON object.
    EXPECT_EQ(response.ResponseNo, 200) << response.ResponseText << " " << response.ContentText;
    return BodyOf(response);
  }
  // The text includes the braces, 38 characters in all. Tests that want the bare form cut off the
  // first and the last character.
  std::string Guid(const objectmodel::TVrkObject& object) const { return object.UniqueID().AsText(); }

  std::unique_ptr<commands::testing::TCommandWorld> World;
  std::shared_ptr<TFakeAdapters> Adapters;
  std::shared_ptr<TTestMainLoop> Loop;
  std::unique_ptr<TVrkAppServer> Server;
};

TEST_F(RequestRoadTest, TheRoadAnswersEachRefusalWithItsStatusAndText) {
  struct TCase {
    TRequestInfo Request;
    int Status;
    std::string Text;
  };
  TRequestInfo plainText = JsonPost("/exceptions", "{}");
  plainText.ContentType = "text/plain";
  TRequestInfo almostJson = JsonPost("/exceptions", "{}");
  // This type starts with the accepted one, so the case fails if the road ever compares a prefix
  // instead of the whole type.
  almostJson.ContentType = "application/jsonx";
  // Broken JSON, an empty body and a well-formed body that is not an object share one text, while
  // a repeated key is named. An action without a name is a syntax error (400), an unknown name is
  // not found (404). The last case shows that the path matches in any case and with a slash at its
  // end.
  const std::vector<TCase> cases = {
      {plainText, 415, "Unsupported content-encoding of text/plain"},
      {almostJson, 415, "Unsupported content-encoding of application/jsonx"},
      {JsonPost("/exceptions", "{\"action\": "), 400, kSyntaxNotUnderstood},
      {JsonPost("/exceptions", ""), 400, kSyntaxNotUnderstood},
      {JsonPost("/exceptions", "[1, 2]"), 400, kSyntaxNotUnderstood},
      {JsonPost("/exceptions", "{\"action\": {\"name\": \"getlast\", \"name\": \"x\"}}"), 400,
       "The key \"name\" occurs more than once in one object."},
      {JsonPost("/exceptions", "{\"action\": {}}"), 400, kSyntaxNotUnderstood},
      {JsonPost("/exceptions", "{\"action\": {\"name\": \"bogus\"}}"), 404, "Incorrect or unspecified action: bogus"},
      {JsonPost("/EXCEPTIONS/", "{\"action\": {\"name\": \"peeklast\"}}"), 200, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Request.URI + " " + c.Request.ContentType + " " + c.Request.Body);
    const TResponseInfo response = Send(*Server, *Loop, c.Request);
    EXPECT_EQ(response.ResponseNo, c.Status);
    EXPECT_EQ(response.ResponseText, c.Text);
    // The character set and the cache rule are expected on refusals too, so they are checked
    // outside any test of the status.
    EXPECT_EQ(response.CharSet, "UTF-8");
    EXPECT_EQ(response.CacheControl, "no-cache");
    // In these cases a refusal carries its reason in the status text alone and has no body.
    EXPECT_EQ(response.HasContent, c.Status == 200);
  }
}

TEST_F(RequestRoadTest, APathWithoutHandlerAnswersTheRequestDump) {
  // The dump below shows this address taken apart: the path without its query, "x=1" as the first
  // parameter, and the two path parts, the last of which is also the document.
  TRequestInfo request = JsonPost("/nothing/here?x=1", "{}");
  request.Command = "GET";
  const TResponseInfo response = Send(*Server, *Loop, request);
  // An unknown path is not a 404 here: the default handler answers it with 200 and describes the
  // request.
  EXPECT_EQ(response.ResponseNo, 200);
  const std::string dump = BodyOf(response)->GetString("Response", "");
  // rfind with position 0 can match at the very start only, so this is a "starts with" test that
  // does not search the rest of the dump.
  EXPECT_EQ(dump.rfind("Default handler\r\n", 0), 0u) << dump;
  for (const char* line :
       {"RequestInfo.Command=GET\r\n", "RequestInfo.URI=/nothing/here\r\n", "RequestInfo.Params[0]=x=1\r\n",
        "URIParser.PathParts[0]=nothing\r\n", "URIParser.PathParts[1]=here\r\n", "RequestInfo.URI.Document=here\r\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  EXPECT_EQ(dump.find("RequestInfo.Username"), std::string::npos);
}

TEST_F(RequestRoadTest, GetRequestsAndFormsAreReadFromTheirParameters) {
  // Decoded, the parameter is "set x 1", an empty line and "sum 1". Two results are expected
  // below, so the empty line gives none. The JSON body is there to show that a GET does not read
  // it.
  TRequestInfo get = JsonPost("/tokenizer?action.tokenize=set%20x%201%0A%0Asum%201", "{\"ignored\": 1}");
  get.Command = "GET";
  // The request is filled in by hand, so its parameters must be decoded after the fields they come
  // from are set, and again whenever those fields change, as with the second form body below.
  get.DecodeParams();
  TResponseInfo response = Send(*Server, *Loop, get);
  ASSERT_EQ(response.ResponseNo, 200) << response.ResponseText;
  const std::unique_ptr<TCDObject> body = BodyOf(response);
  const TCDArray& results = body->GetItemAs<TCDArray>("tokenize");
  // Fatal on a wrong count, because the next line reads the item at index 1.
  ASSERT_EQ(results.GetCount(), 2);
  EXPECT_EQ(ContentAs<TCDObject>(results.GetItem(1)).GetString("tokenize", ""), "sum 1");

  // Both pairs land in the same "action" object, so a form that repeats a key gets the same
  // refusal as a JSON body that does.
  TRequestInfo form = JsonPost("/exceptions", "action.name=peeklast&action.name=getlast");
  form.ContentType = "application/x-www-form-urlencoded";
  form.DecodeParams();
  response = Send(*Server, *Loop, form);
  EXPECT_EQ(response.ResponseNo, 400);
  EXPECT_EQ(response.ResponseText, "The key \"name\" occurs more than once in one object.");
  // "action." alone and a capital "Action." are no action keys.
  form.Body = "action.=1&Action.name=getlast&action.name=peeklast";
  form.DecodeParams();
  // Had "Action.name" counted as an action key, "name" would occur twice and the answer would be
  // the 400 above.
  EXPECT_EQ(Send(*Server, *Loop, form).ResponseNo, 200);
}

TEST_F(RequestRoadTest, WithAPasswordOnlyEnvelopedRequestsWithThatPasswordAreServed) {
  Server->SetPassword(kPassword);
  // The body has no "Code" key either, so the 403 also shows that parameters are refused before
  // the envelope is looked at.
  TRequestInfo withParameters = JsonPost("/exceptions?action.name=getlast", "{}");
  TResponseInfo response = Send(*Server, *Loop, withParameters);
  EXPECT_EQ(response.ResponseNo, 403);
  EXPECT_EQ(response.ResponseText, "URL parameters are not allowed when communications are encrypted.");

  // With neither key present "Code" is the one named; the request after this one has a "Code" and
  // so gets as far as the check for "RequestData".
  response = Post("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}");
  EXPECT_EQ(response.ResponseNo, 400);
  EXPECT_EQ(response.ResponseText, "Request is missing \"Code\" key needed for decryption.");
  response = Post("/exceptions", "{\"Code\": \"AAAAAAAAAAA=\"}");
  EXPECT_EQ(response.ResponseNo, 400);
  EXPECT_EQ(response.ResponseText, "Request is missing \"RequestData\" key needed for decryption.");

  // This request is a proper envelope, sealed with a different password, so it passes the checks
  // for the two keys and fails at the decryption.
  TEncryptionHandlerClient stranger("another password");
  response = Send(*Server, *Loop, EnvelopedPost("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}", stranger));
  EXPECT_EQ(response.ResponseNo, 401);
  EXPECT_EQ(response.ResponseText,
            "The server failed to decrypt the request. This probably means the password on the client does not "
            "match the one on the server.");
  EXPECT_FALSE(response.HasContent);

  // The object that built a request must also read the answer: it holds the reply code it sent and
  // compares it with the one that comes back.
  TEncryptionHandlerClient client(kPassword);
  response =
      Send(*Server, *Loop, EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client));
  ASSERT_EQ(response.ResponseNo, 200) << response.ResponseText;
  // The answer is enveloped: only its owner's client opens it.
  std::unique_ptr<TCDObject> outer = BodyOf(response);
  EXPECT_TRUE(outer->HasKey("Code"));
  EXPECT_TRUE(outer->HasKey("Response"));
  std::string error;
  ASSERT_TRUE(client.InterpretResponse(response.ContentText, error)) << error;
  const TCDObject& found = client.Data()->GetItemAs<TCDObject>("namedobjects").GetItemAs<TCDObject>("Plot_1");
  EXPECT_EQ(found.GetItemAs<TCDObject>("returnedobject").GetString("guid", ""), Guid(*World->Plot1));
  // This client has the right password and, from BuildRequest, a reply code of its own. It can
  // decrypt the answer but finds the code of another request in it, which tells a stray answer
  // from its own.
  TEncryptionHandlerClient other(kPassword);
  other.BuildRequest(*std::make_unique<TCDObject>());
  EXPECT_FALSE(other.InterpretResponse(response.ContentText, error));
  EXPECT_EQ(error, "Bad reply code");

  // Emptying the password leaves the envelope off: plain JSON both ways.
  Server->SetPassword("");
  EXPECT_EQ(Post("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}").ResponseNo, 200);
}

TEST_F(RequestRoadTest, AHandlerThatRaisesAnswersItsCrashReportWithoutThePassword) {
  Server->SetPassword(kPassword);
  // The password stands in the middle of the sentence, so that the words around it, "with" and
  // "in", show below that just the password was replaced.
  Adapters->RaiseText = std::string("The handler failed with ") + kPassword + " in its message";
  TEncryptionHandlerClient client(kPassword);
  TResponseInfo response =
      Send(*Server, *Loop, EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"raise now\"]}}", client));
  EXPECT_EQ(response.ResponseNo, 500);
  EXPECT_EQ(response.ContentText.find(kPassword), std::string::npos);
  std::string error;
  // A failed handler still answers inside the envelope: the status is 500, yet the client opens
  // the body as it does for a 200.
  ASSERT_TRUE(client.InterpretResponse(response.ContentText, error)) << error;
  const std::string report = client.Data()->GetString("bugreport", "");
  // The report shows the message's blanks as narrow no-break spaces; the
  // password goes in that form too.
  EXPECT_NE(report.find("with\u202FREDACTED\u202Fin"), std::string::npos) << report;
  // Half of the password is searched for, because a search for the whole one with a plain blank
  // would not notice it standing there with a narrow blank.
  EXPECT_EQ(report.find("horse"), std::string::npos);

  // The report is kept for "exceptions": peeked twice, then taken.
  const auto exceptions = [&](const char* action) {
    // A new client for each question, since the server takes a reply code once. The action name is
    // sent in an array and the answers come back in one, hence item 0 below.
    TEncryptionHandlerClient asker(kPassword);
    const TResponseInfo answer =
        Send(*Server, *Loop,
             EnvelopedPost("/exceptions", std::string("{\"action\": {\"name\": [\"") + action + "\"]}}", asker));
    std::string failure;
    EXPECT_TRUE(asker.InterpretResponse(answer.ContentText, failure)) << failure;
    return Text(asker.Data()->GetItemAs<TCDArray>("exceptions").GetItem(0));
  };
  const std::string first = exceptions("peeklast");
  EXPECT_NE(first.find("REDACTED"), std::string::npos);
  EXPECT_EQ(first.find(kPassword), std::string::npos);
  // The first line end must be CR LF: the pair then starts one character before the first '\n'. A
  // report without line ends fails as well, because npos and npos - 1 differ.
  EXPECT_EQ(first.find("\r\n"), first.find('\n') - 1);
  EXPECT_EQ(exceptions("peeklast"), first);
  // Capitals show that the action name matches in any case. This call returns the same text and
  // takes it away, so the peek after it finds nothing.
  EXPECT_EQ(exceptions("GETLAST"), first);
  EXPECT_EQ(exceptions("peeklast"), "");

  // With "CRASH_ON_SERVER_ERROR" the exception is not caught around the
  // handler: the answer is its message alone.
  Server->SetCrashOnError(true);
  TEncryptionHandlerClient direct(kPassword);
  response = Send(*Server, *Loop, EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"raise\"]}}", direct));
  EXPECT_EQ(response.ResponseNo, 500);
  // The answer is plain text outside the envelope, so no client interprets it, and the password is
  // still replaced. The ": raise" at the end is the command that was being run.
  EXPECT_EQ(response.ContentText, "The handler failed with REDACTED in its message: raise");
  EXPECT_EQ(response.ContentType, "text/plain");
}

TEST_F(RequestRoadTest, MissingAdaptersFailTheRequestNotTheServer) {
  Server->ClearServerInterfaces();
  // The empty name asks for the global commands and so needs no valid GUID; what fails is the
  // search for the adapter.
  TResponseInfo response = Post("/members", "{\"action\": {\"members\": [\"\"]}}");
  EXPECT_EQ(response.ResponseNo, 500);
  EXPECT_EQ(response.ContentText,
            "A project manager adapter is needed for TRHCustom. Use TVrkAppServer.AddServerInterface to add one.");
  // "exceptions" needs none.
  EXPECT_EQ(Post("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}").ResponseNo, 200);
  // Two adapters of one kind are refused by name.
  Server->AddServerInterface(Adapters);
  // Adding the second adapter raises nothing. The clash shows when a request looks for the one
  // adapter of that kind, and the text names the kind by its interface GUID.
  Server->AddServerInterface(std::make_shared<TFakeAdapters>(*World));
  response = Post("/members", "{\"action\": {\"members\": [\"\"]}}");
  EXPECT_EQ(response.ResponseNo, 500);
  EXPECT_EQ(response.ContentText,
            "Expected one server interface {8DAA864E-5E90-4800-A774-34E8D7F6D05E} in Server but found more.");
}

TEST_F(RequestRoadTest, ListQueriesCountSliceAndIndexFromEitherEnd) {
  const std::string plots = Guid(*World->Plots);
  struct TCase {
    std::string Query;
    std::string Output;
    bool Success;
    std::string Extra;
  };
  // The list holds ten plots, printed as 0 to 9. A negative index counts from the end, so -3 is 7,
  // and the stop index is not included: -3 to -1 gives 7 and 8. A sublist cuts its bounds to the
  // list: 12 gives nothing, -12 starts at 0, 15 stops at the end. An index is not cut: -1 is 9,
  // but 10 is an error. A sublist may leave out either bound, an index needs its start.
  const std::vector<TCase> cases = {
      {R"("method": "count")", "10", true, ""},
      {R"("method": "sublist", "startindex": -3)", "[7,8,9]", true, ""},
      {R"("method": "sublist", "startindex": -3, "stopindex": -1)", "[7,8]", true, ""},
      {R"("method": "sublist", "startindex": 12)", "[]", true, ""},
      {R"("method": "sublist", "startindex": -12)", "[0,1,2,3,4,5,6,7,8,9]", true, ""},
      {R"("method": "sublist", "startindex": 8, "stopindex": 15)", "[8,9]", true, ""},
      {R"("method": "sublist", "stopindex": -10)", "[]", true, ""},
      {R"("method": "sublist", "stopindex": 0)", "[]", true, ""},
      {R"("method": "Index", "startindex": -1)", "9", true, ""},
      {R"("method": "index", "startindex": 10)", "", false, "List index 10 is out of range."},
      {R"("method": "index")", "", false, "An index query was supplied without a start index value."},
      {R"("method": "reverse")", "", false, "List method named reverse is unrecognised."},
  };
  std::string queries;
  // All queries travel in one request, so the test also shows that a failing query does not stop
  // those after it and that the results keep the order of the queries.
  for (const TCase& c : cases)
    queries += (queries.empty() ? "" : ", ") + ("{\"guid\": \"" + plots + "\", " + c.Query + "}");
  // One more query goes last, on a plot instead of a list; its result is therefore the one at
  // index cases.size().
  queries += ", {\"guid\": \"" + Guid(*World->Plot1) + "\", \"method\": \"count\"}";
  std::unique_ptr<TCDObject> body = Answer("/list", "{\"action\": {\"listqueries\": [" + queries + "]}}");
  const TCDArray& results = body->GetItemAs<TCDArray>("listqueries");
  ASSERT_EQ(results.GetCount(), static_cast<int>(cases.size()) + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Query);
    const TCDObject& result = ContentAs<TCDObject>(results.GetItem(static_cast<int>(i)));
    EXPECT_EQ(ContentAs<TCDSimpleValue>(result.GetItem("success")).BooleanValue(), cases[i].Success);
    // The default "?" keeps an absent key apart from one that is there and empty.
    EXPECT_EQ(result.GetString("extrainfo", "?"), cases[i].Extra);
    EXPECT_EQ(result.GetString("guid", ""), plots);
    // An answer without "outputdata" is compared as an empty text, which keeps a failed query
    // apart from a sublist that succeeded and gave "[]".
    EXPECT_EQ(result.HasKey("outputdata") ? TCSJSON::ContentDataToString(result.GetItem("outputdata")) : "",
              cases[i].Output);
  }
  const TCDObject& notListable = ContentAs<TCDObject>(results.GetItem(static_cast<int>(cases.size())));
  EXPECT_EQ(notListable.GetString("extrainfo", ""),
            "Guid " + Guid(*World->Plot1) + " does not refer to a listable object.");

  const TResponseInfo empty = Post("/list", "{\"action\": {\"listqueries\": []}}");
  EXPECT_EQ(empty.ResponseNo, 404);
  EXPECT_EQ(empty.ResponseText, "No GUIDs specified");
  // The GUID in the next request is not valid, yet the answer speaks of the project: that check
  // comes before any query is looked at.
  Adapters->Active = false;
  const TResponseInfo inactive =
      Post("/list", "{\"action\": {\"listqueries\": [{\"guid\": \"x\", \"method\": \"count\"}]}}");
  EXPECT_EQ(inactive.ResponseNo, 404);
  EXPECT_EQ(inactive.ResponseText, "No active project");
  EXPECT_FALSE(inactive.HasContent);
}

TEST_F(RequestRoadTest, MembersDescribeObjectsAndTheGlobalCommands) {
  const std::string plot = Guid(*World->Plot1);
  // The GUID without its braces. It is accepted, and the answer is filed under the text as it was
  // sent, so the lookup further down uses this form and not the one with braces.
  const std::string bare = plot.substr(1, plot.size() - 2);
  std::unique_ptr<TCDObject> body =
      Answer("/members", "{\"action\": {\"members\": [\"\", \"" + bare + "\", \"nonsense\"]}}");
  const TCDObject& queries = body->GetItemAs<TCDObject>("queries");
  // The empty name is answered under an empty key; it stands for no object, so its command line
  // name is empty but present.
  const TCDObject& global = queries.GetItemAs<TCDObject>("");
  EXPECT_EQ(global.GetString("commandlinename", "?"), "");
  // Looks in the written JSON for the quoted name, so that commands added to the test set, or a
  // new order, do not break the check.
  EXPECT_NE(TCSJSON::ContentDataToString(global.GetItem("commands")).find("\"sum\""), std::string::npos);

  const TCDObject& member = queries.GetItemAs<TCDObject>(bare);
  EXPECT_EQ(member.GetString("commandlinename", ""), "Plot_1");
  EXPECT_NE(TCSJSON::ContentDataToString(member.GetItem("commands")).find("\"zoom\""), std::string::npos);
  const TCDObject& legend = member.GetItemAs<TCDObject>("properties").GetItemAs<TCDObject>("DrawLegend");
  EXPECT_EQ(legend.GetString("type", ""), "Boolean");
  // The value must be a JSON boolean; the text "true" would pass a comparison by string but not
  // this one.
  EXPECT_EQ(ContentAs<TCDSimpleValue>(legend.GetItem("value")).Kind(), TCDSimpleValue::TKind::Boolean);
  EXPECT_EQ(legend.GetString("ownerguid", ""), plot);
  EXPECT_TRUE(legend.HasKey("ispublished"));
  EXPECT_TRUE(legend.HasKey("caption"));
  // An object-valued property without an object holds the empty GUID.
  const TCDObject& partner = member.GetItemAs<TCDObject>("properties").GetItemAs<TCDObject>("Partner");
  EXPECT_EQ(partner.GetString("value", ""), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(member.GetItemAs<TCDObject>("properties").GetItemAs<TCDObject>("PlotType").GetString("type", ""),
            "enum.PlotType");

  // A name that is not a GUID fails in its own entry, while the request as a whole stays a 200 and
  // the other two entries are complete.
  const TCDObject& wrong = queries.GetItemAs<TCDObject>("nonsense");
  EXPECT_FALSE(ContentAs<TCDSimpleValue>(wrong.GetItem("success")).BooleanValue());
  EXPECT_EQ(wrong.GetString("extrainfo", ""), "Supplied string is not a valid GUID: nonsense");
  EXPECT_FALSE(wrong.HasKey("commands"));

  // The same GUID twice is a malformed request, named.
  const TResponseInfo twice = Post("/members", "{\"action\": {\"members\": [\"" + plot + "\", \"" + plot + "\"]}}");
  EXPECT_EQ(twice.ResponseNo, 400);
  EXPECT_EQ(twice.ResponseText, "The key \"" + plot + "\" occurs more than once in one object.");
  EXPECT_EQ(Post("/members", "{\"action\": {\"members\": []}}").ResponseText, "No GUIDs specified");
}

TEST_F(RequestRoadTest, PropertyValuesNamedObjectsAndEnumerations) {
  const std::string plot = Guid(*World->Plot1);
  World->Plot1->Set(commands::testing::TTestPlot::Intervals, 7);
  // An array asks for every property of its first element.
  std::unique_ptr<TCDObject> body =
      Answer("/propertyvalues", "{\"action\": {\"propertyvalues\": [\"" + plot + "\", \"ignored\"]}}");
  const TCDObject& all = body->GetItemAs<TCDObject>("queries").GetItemAs<TCDObject>(plot);
  EXPECT_TRUE(ContentAs<TCDSimpleValue>(all.GetItem("success")).BooleanValue());
  EXPECT_EQ(all.GetItemAs<TCDObject>("properties").GetString("Intervals", ""), "7");
  // "Every property" means those that may be shown: "Hidden" is left out of the answer without an
  // error.
  EXPECT_FALSE(all.GetItemAs<TCDObject>("properties").HasKey("Hidden"));

  body = Answer("/propertyvalues", "{\"action\": {\"propertyvalues\": {\"owner\": \"" + plot +
                                       "\", \"propertynames\": [\"Intervals\", \"Missing\", \"Scale\"]}}}");
  // The unknown second name ends the reading. "Intervals", read before it, stays in the answer
  // next to success = false; "Scale", which comes after it, is not there.
  const TCDObject& some = body->GetItemAs<TCDObject>("queries").GetItemAs<TCDObject>(plot);
  EXPECT_FALSE(ContentAs<TCDSimpleValue>(some.GetItem("success")).BooleanValue());
  EXPECT_EQ(some.GetString("extrainfo", ""), "The object Plot_1 has no readable property named Missing.");
  EXPECT_EQ(TCSJSON::ContentDataToString(some.GetItem("properties")), "{\"Intervals\":7}");

  body = Answer("/propertyvalues", "{\"action\": {\"propertyvalues\": {\"owner\": \"" + plot +
                                       "\", \"propertyname\": \"Scale\", \"phaseguid\": \"{nonsense}\"}}}");
  // The property name is a plain one here; the bad phase GUID fails the query before any value is
  // read, so "properties" is present and empty.
  const TCDObject& phase = body->GetItemAs<TCDObject>("queries").GetItemAs<TCDObject>(plot);
  EXPECT_FALSE(ContentAs<TCDSimpleValue>(phase.GetItem("success")).BooleanValue());
  EXPECT_EQ(phase.GetString("extrainfo", ""), "Supplied string is not a valid GUID: {nonsense}");
  EXPECT_EQ(TCSJSON::ContentDataToString(phase.GetItem("properties")), "{}");

  body = Answer("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_2\", \"Nobody\"]}}");
  const TCDObject& named = body->GetItemAs<TCDObject>("namedobjects");
  EXPECT_EQ(named.GetItemAs<TCDObject>("Plot_2").GetItemAs<TCDObject>("returnedobject").GetString("type", ""),
            "TestPlot");
  // An unknown name does not spoil the entry for "Plot_2", and it keeps an empty "returnedobject",
  // so a client finds that key in both.
  const TCDObject& nobody = named.GetItemAs<TCDObject>("Nobody");
  EXPECT_EQ(nobody.GetString("extrainfo", ""), "Named object does not exist in current registry.");
  EXPECT_EQ(TCSJSON::ContentDataToString(nobody.GetItem("returnedobject")), "{}");

  // An empty enumeration request is answered 404 and still with a body.
  TResponseInfo response = Post("/enumeration", "{\"action\": {\"enumeration\": []}}");
  EXPECT_EQ(response.ResponseNo, 404);
  EXPECT_EQ(response.ResponseText, "No GUIDs specified");
  EXPECT_EQ(response.ContentText, "{\"queries\":{}}");
  // Enumerations are asked for by the GUID of the property definition, not of an object that has
  // the property. The plot's GUID goes along as the counterexample: it is valid but names the
  // wrong kind of thing.
  const std::string plotType = Guid(*World->Plot1->GetIntrinsicPropertyByName("PlotType"));
  body = Answer("/enumeration", "{\"action\": {\"enumeration\": [\"" + plotType + "\", \"" + plot + "\"]}}");
  const TCDObject& values = body->GetItemAs<TCDObject>("queries").GetItemAs<TCDObject>(plotType);
  EXPECT_EQ(TCSJSON::ContentDataToString(values.GetItem("enumvalues")), "{\"none\":0,\"shadings\":1,\"arrows\":2}");
  EXPECT_EQ(body->GetItemAs<TCDObject>("queries").GetItemAs<TCDObject>(plot).GetString("extrainfo", ""),
            "Guid " + plot + " does not refer to an enumeration intrinsic property type.");
}

TEST_F(RequestRoadTest, CommandsRunInOrderUntilOneFails) {
  const std::string plot = Guid(*World->Plot1);
  // Builds a text with the length and the braces of a GUID but not its digits: "{not-a-guid" has
  // 11 characters, 26 dots and the closing brace make 38. The command must keep it as it stands,
  // where a real GUID is replaced by a name.
  std::string notAGuid = "{not-a-guid";
  notAGuid += std::string(37 - notAGuid.size(), '.') + "}";
  ASSERT_EQ(notAGuid.size(), 38u);
  std::unique_ptr<TCDObject> body =
      Answer("/commands", "{\"action\": {\"commands\": [\"zoom " + plot + " 2 3\", \"echo " + notAGuid +
                              "\", \"tab\\there\\r\\nand\\u0001on\", \"describe Plot_1\", \"fail here\", \"never\"]}}");
  // What reached the adapter: the plot's GUID became its name, and control characters became
  // blanks, with CR LF giving a single one. The failing command is the fifth and last; "never" was
  // not tried.
  EXPECT_EQ(Adapters->Commands, (std::vector<std::string>{"zoom Plot_1 2 3", "echo " + notAGuid, "tab here and on",
                                                          "describe Plot_1", "fail here"}));
  const TCDArray& results = body->GetItemAs<TCDArray>("commands");
  // The failed command has its result as well, so there are five, and none for the command that
  // was not run.
  ASSERT_EQ(results.GetCount(), 5);
  const TCDObject& first = ContentAs<TCDObject>(results.GetItem(0));
  // The answer repeats the command as it was run, with the name in place of the GUID.
  EXPECT_EQ(first.GetString("command", ""), "zoom Plot_1 2 3");
  const TCDObject& feedback = first.GetItemAs<TCDObject>("feedback");
  EXPECT_EQ(feedback.GetString("extrainfo", ""), "OK");
  EXPECT_EQ(TCSJSON::ContentDataToString(feedback.GetItem("returnedvalues")), "[]");
  const TCDObject& described = ContentAs<TCDObject>(results.GetItem(3)).GetItemAs<TCDObject>("feedback");
  EXPECT_EQ(described.GetString("extrainfo", ""), "A test plot");
  // Two kinds of entry share this array: a reference to an object, with its GUID, and a piece of
  // JSON marked by the type "JSON".
  const TCDArray& returned = described.GetItemAs<TCDArray>("returnedobjects");
  ASSERT_EQ(returned.GetCount(), 2);
  EXPECT_EQ(ContentAs<TCDObject>(returned.GetItem(0)).GetString("guid", ""), plot);
  EXPECT_EQ(ContentAs<TCDObject>(returned.GetItem(1)).GetString("type", ""), "JSON");
  EXPECT_EQ(TCSJSON::ContentDataToString(ContentAs<TCDObject>(returned.GetItem(1)).GetItem("json")),
            "{\"kind\":\"plot\"}");
  EXPECT_EQ(TCSJSON::ContentDataToString(described.GetItem("returnedvalues")), "[1.5,-2.0]");
  const TCDObject& failed = ContentAs<TCDObject>(results.GetItem(4)).GetItemAs<TCDObject>("feedback");
  EXPECT_FALSE(ContentAs<TCDSimpleValue>(failed.GetItem("success")).BooleanValue());
  EXPECT_EQ(failed.GetString("errorpos", ""), "3");
  EXPECT_FALSE(failed.HasKey("returnedobjects"));

  // A GUID that names no object fails its command before it runs.
  Adapters->Commands.clear();
  const std::string unknown = "{12345678-1234-1234-1234-123456789ABC}";
  body = Answer("/commands", "{\"action\": {\"commands\": [\"zoom " + unknown + " 1 1\", \"never\"]}}");
  EXPECT_TRUE(Adapters->Commands.empty());
  const TCDObject& unresolved = ContentAs<TCDObject>(body->GetItemAs<TCDArray>("commands").GetItem(0));
  // The command is given back as far as it was resolved, that is up to the GUID that could not be
  // replaced.
  EXPECT_EQ(unresolved.GetString("command", ""), "zoom ");
  EXPECT_EQ(unresolved.GetItemAs<TCDObject>("feedback").GetString("extrainfo", ""),
            "GUID does not refer to object in registry: " + unknown);
  EXPECT_EQ(unresolved.GetItemAs<TCDObject>("feedback").GetString("errorpos", ""), "0");

  // An empty array has a text of its own; a value that is not an array is a syntax error.
  EXPECT_EQ(Post("/commands", "{\"action\": {\"commands\": []}}").ResponseText, "Commands not specified");
  EXPECT_EQ(Post("/commands", "{\"action\": {\"commands\": \"zoom\"}}").ResponseText, kSyntaxNotUnderstood);
}

TEST_F(RequestRoadTest, EnvironmentActionsAndTheirRefusals) {
  struct TCase {
    std::string Action;
    int Status;
    std::string Text;
    bool KeepOpen = false;  // the user keeps the project open
  };
  // The action name may stand in an array and in any case, and the file name in an array too.
  // "new" and "recover" are answered like any unknown name. A 200 has neither a text nor a body,
  // so the status alone tells the client that the action was done.
  const std::vector<TCase> cases = {
      {R"("name": "new")", 404, "Incorrect or unspecified action: new"},
      {R"("name": "recover")", 404, "Incorrect or unspecified action: recover"},
      {R"("name": ["Close"])", 200, ""},
      {R"("name": "close")", 404, "The active project was not closed: the user kept it open.", true},
      {R"("name": "open", "filename": "/data/a.p2dx")", 200, ""},
      {R"("name": "open", "filename": ["/data/b.txt"])", 404,
       "Incorrect or unspecified file name, or not a valid project: /data/b.txt"},
      {R"("name": "open")", 404, "No filename specified in request to open project."},
      {R"("filename": "x")", 400, kSyntaxNotUnderstood},
  };
  // Unlike the list queries, these actions are served without an active project.
  Adapters->Active = false;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    Adapters->KeepOpen = c.KeepOpen;
    const TResponseInfo response = Post("/environment", "{\"action\": {" + c.Action + "}}");
    EXPECT_EQ(response.ResponseNo, c.Status);
    EXPECT_EQ(response.ResponseText, c.Text);
    EXPECT_FALSE(response.HasContent);
  }
  // Two requests to close reached the adapter; the one the user declined is counted too.
  EXPECT_EQ(Adapters->Closed, 2);
  // "/data/b.txt" is in the list although its answer was 404: the adapter was asked and turned it
  // down. The request without a file name never got that far.
  EXPECT_EQ(Adapters->Opened, (std::vector<std::string>{"/data/a.p2dx", "/data/b.txt"}));
}

TEST_F(RequestRoadTest, TheTokenizerAnswersTokensOfEveryText) {
  // Splitting text into tokens needs no project either.
  Adapters->Active = false;
  std::unique_ptr<TCDObject> body =
      Answer("/tokenizer", R"({"action": {"tokenize": ["set Plot_1.Title \"Ä b\" # note", {"skipped": 1}, "x `"]}})");
  const TCDArray& results = body->GetItemAs<TCDArray>("tokenize");
  // Three elements were sent; the one that is not a text is passed over, so "x `" is at index 1.
  ASSERT_EQ(results.GetCount(), 2);
  const TCDObject& first = ContentAs<TCDObject>(results.GetItem(0));
  EXPECT_TRUE(ContentAs<TCDSimpleValue>(first.GetItem("success")).BooleanValue());
  const TCDArray& tokens = first.GetItemAs<TCDArray>("tokens");
  ASSERT_EQ(tokens.GetCount(), 4);
  const TCDObject& text = ContentAs<TCDObject>(tokens.GetItem(2));
  EXPECT_EQ(text.GetString("type", ""), "text");
  // Positions start at 1 and count characters: "set " takes 1 to 4, "Plot_1.Title" 5 to 16, a
  // blank 17, and the quote is at 18. The length 5 is two quotes, "Ä", a blank and "b"; counted in
  // UTF-8 bytes it would be 6.
  EXPECT_EQ(text.GetString("position", ""), "18");
  EXPECT_EQ(text.GetString("length", ""), "5");
  EXPECT_EQ(text.GetString("value", ""), "\"Ä b\"");
  EXPECT_EQ(text.GetString("content", ""), "Ä b");
  // The content of a comment leaves out the "#" and keeps the blank after it, as the content of a
  // text leaves out its quotes.
  EXPECT_EQ(ContentAs<TCDObject>(tokens.GetItem(3)).GetString("content", ""), " note");
  const TCDObject& broken = ContentAs<TCDObject>(results.GetItem(1));
  EXPECT_FALSE(ContentAs<TCDSimpleValue>(broken.GetItem("success")).BooleanValue());
  // The lone back quote is the third character, counted from 1 as above.
  EXPECT_EQ(broken.GetString("errorpos", ""), "3");
  EXPECT_EQ(broken.GetString("tokenize", ""), "x `");

  // This function takes the inner object directly, without the "action" around it and without a
  // server, so its errors are exceptions and not status codes.
  const std::string bracketAnswer = TokenizeJsonRequest("{\"tokenize\": [\"(a)\"]}");
  EXPECT_NE(bracketAnswer.find("\"brackettype\":\"round\",\"bracketstate\":\"open\""), std::string::npos);
  EXPECT_THROW(TokenizeJsonRequest("[1]"), EServerError);
  EXPECT_THROW(TokenizeJsonRequest(R"({"tokenize": "a"})"), EServerError);
}

// Servers that run with a password and, as a rule, a file of reply codes. A test stops and starts
// them as a user would the program, while the world, the adapters and the folder stay, so
// Adapters->Commands shows what ran across all of the starts.
class SealedRequestsTest : public ::testing::Test {
 protected:
  SealedRequestsTest() {
    commands::testing::RegisterTestCommands();
    World = std::make_unique<commands::testing::TCommandWorld>();
    Adapters = std::make_shared<TFakeAdapters>(*World);
    // The process id keeps test programs that run at the same time out of each other's folder;
    // what an earlier process with the same id left behind is removed next.
    Folder = std::filesystem::path(::testing::TempDir()) / ("sealed_requests_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  ~SealedRequestsTest() override {
    Server.reset();
    Adapters.reset();
    World.reset();
    commands::testing::UnregisterTestCommands();
    std::filesystem::remove_all(Folder);
  }
  // A server as the program starts it: the password, the file of reply
  // codes beside it. The test's thread is its main thread: main-thread
  // handlers run at once, so that one thread sends many requests.
  void Start(bool withFile = true) {
    // The old server is gone before the new one opens the file, as with a real restart. A test
    // that wants two at once moves the first out of "Server" beforehand. The new server has no
    // OnPasswordSpent yet, so tests set it again after each start.
    Server.reset();
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, kPassword,
                                             std::make_shared<fuzz::TInlineDispatcher>());
    Server->AddServerInterface(Adapters);
    std::string error;
    if (withFile) {
      // The first start makes the password.
      const std::filesystem::path file = Folder / "server-reply-codes";
      // The last argument says whether the password is new, which is so when there is no file yet.
      // A failure here ends Start but not the test that called it.
      ASSERT_TRUE(Server->SetReplyCodeFile(file, error, !std::filesystem::exists(file))) << error;
    }
  }
  // Hides the free function of the same name. No loop is passed, since the dispatcher given to
  // these servers runs the work in place.
  TResponseInfo Send(const TRequestInfo& request) {
    TResponseInfo response;
    Server->HandleCommandGet(request, response);
    return response;
  }
  // The body of a sealed request with this vector and ciphertext.
  static TRequestInfo Sealed(const std::string& vector, const std::string& cipher) {
    // Takes the raw bytes and encodes both here; passing text that is already Base64 would encode
    // it twice.
    return JsonPost("/commands",
                    "{\"Code\": \"" + Base64Encode(vector) + "\", \"RequestData\": \"" + Base64Encode(cipher) + "\"}");
  }

  std::unique_ptr<commands::testing::TCommandWorld> World;
  std::shared_ptr<TFakeAdapters> Adapters;
  std::filesystem::path Folder;
  std::unique_ptr<TVrkAppServer> Server;
};

// A captured request runs once while its password lives: a copy is
// refused after the server and the program started again, and after 5000
// other requests.
TEST_F(SealedRequestsTest, ACapturedRequestRunsOnceAcrossRestarts) {
  Start();
  TEncryptionHandlerClient client(kPassword);
  const TRequestInfo captured = EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 1 2\"]}}", client);
  EXPECT_EQ(Send(captured).ResponseNo, 200);
  EXPECT_EQ(Send(captured).ResponseNo, 401);
  Start();
  const TResponseInfo again = Send(captured);
  EXPECT_EQ(again.ResponseNo, 401) << "after a restart";
  // Refused is set for a 401; the 503 of a spent password, in the next test, leaves it unset.
  EXPECT_TRUE(again.Refused);
  for (int i = 0; i < 5000; ++i) {
    TEncryptionHandlerClient other(kPassword);
    // Asks for the last exception so that Adapters->Commands stays free for the captured command.
    // Fatal, so that the first failure ends the loop instead of repeating thousands of times.
    ASSERT_EQ(Send(EnvelopedPost("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}", other)).ResponseNo, 200);
  }
  EXPECT_EQ(Send(captured).ResponseNo, 401) << "after 5000 other requests";
  Start();
  EXPECT_EQ(Send(captured).ResponseNo, 401) << "after both";
  EXPECT_EQ(Adapters->Commands, std::vector<std::string>{"sum 1 2"});
  // Under a new password nothing of the old one opens.
  Server->SetPassword("a new password for the server");
  EXPECT_EQ(Send(captured).ResponseNo, 401);
}

// The reply codes a password can note are bounded: the request that finds
// no room is not run, and the host is asked once, on the main thread, for
// a new password; under it requests run again.
TEST_F(SealedRequestsTest, APasswordThatServedItsBoundIsReplaced) {
  Start();
  // A small bound, set on the running server, lets four requests show what would otherwise take as
  // many as the real bound.
  Server->ReplyCodes().SetCapacity(3);
  std::vector<std::string> told;
  // The password is replaced from inside the callback, as a host may do, so the request that found
  // no room is still being answered when it changes.
  Server->OnPasswordSpent = [&](const std::string& why) {
    told.push_back(why);
    Server->SetPassword("the next password of the server");
  };
  const auto peek = [&](const std::string& password) {
    TEncryptionHandlerClient client(password);
    return Send(EnvelopedPost("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}", client));
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(peek(kPassword).ResponseNo, 200);
  const TResponseInfo spent = peek(kPassword);
  EXPECT_EQ(spent.ResponseNo, 503);
  EXPECT_EQ(spent.ResponseText, "The server needs a new password; read it again from its file.");
  EXPECT_FALSE(spent.Refused);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "The password served 3 requests, as many as the server notes under one.");
  // A 401 and no longer a 503: the password was replaced meanwhile, so this envelope does not open
  // at all.
  EXPECT_EQ(peek(kPassword).ResponseNo, 401) << "the old password opens nothing";
  EXPECT_EQ(peek("the next password of the server").ResponseNo, 200);
  // The file starts over for the new password.
  std::string error;
  // A guard of its own reads the file as the next start would. It finds one code, from the request
  // just served under the new password; the three of the old password are gone and the refused
  // request left none.
  TReplayGuard restarted;
  restarted.SetPassword("the next password of the server");
  ASSERT_TRUE(restarted.SetFile(Folder / "server-reply-codes", error)) << error;
  EXPECT_EQ(restarted.Count(), 1u);
}

// A captured request never runs again, whatever state the file of reply
// codes is found in at the next start: a file that cannot keep the codes
// keeps the server from starting (saying why and how to mend it) and from
// serving; a damaged, cut or missing one spends the password, so that the
// host makes a new one, under which the old request does not open.
TEST_F(SealedRequestsTest, ACapturedRequestNeverRunsAgainInAnyStateOfTheCodesFile) {
  namespace fs = std::filesystem;
  const fs::path file = Folder / "server-reply-codes";
  struct TCase {
    const char* What;
    std::function<void()> Make;
    // False: the file cannot be used, so the start fails and no new password is asked for. True:
    // the file is accepted, but the password counts as spent.
    bool Starts;
  };
  const auto moveAway = [&] { fs::rename(file, Folder / "moved"); };
  // The file as it was before the captured request ran.
  std::string older;
  // The first group makes the file something other than a private, regular file with one name. In
  // the second, 3 bytes cut leave a broken record, but 8 bytes cut, or an older copy, leave a file
  // with whole records and a code too few, which the file itself does not show. The number of
  // codes is kept in a second file, named by TReplayGuard::CountFile; the last case takes that
  // away.
  const TCase cases[] = {
      {"a link to where it was moved",
       [&] {
         // The codes themselves are intact behind the link; the link alone must be enough to
         // refuse the file.
         moveAway();
         fs::create_symlink(Folder / "moved", file);
       },
       false},
      {"a FIFO",
       [&] {
         fs::remove(file);
         ::mkfifo(file.c_str(), 0600);
       },
       false},
      {"mode 0644", [&] { fs::permissions(file, fs::perms(0644)); }, false},
      {"mode 0700", [&] { fs::permissions(file, fs::perms(0700)); }, false},
      {"a hard link", [&] { fs::create_hard_link(file, Folder / "moved"); }, false},
      {"cut in its last record", [&] { fs::resize_file(file, fs::file_size(file) - 3); }, true},
      {"its first line damaged", [&] { fs::resize_file(file, 30); }, true},
      {"removed", [&] { fs::remove(file); }, true},
      {"emptied", [&] { fs::resize_file(file, 0); }, true},
      {"cut by its last whole code", [&] { fs::resize_file(file, fs::file_size(file) - 8); }, true},
      {"an older copy put back", [&] { PutFileBytes(file, older); }, true},
      {"its count removed", [&] { fs::remove(TReplayGuard::CountFile(file)); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The cases leave links, a FIFO or a file called "moved" behind, and making a hard link with
    // that name would fail if it were still there.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Adapters->Commands.clear();
    Start();
    TEncryptionHandlerClient client(kPassword);
    // One request before, so that the older copy holds a code.
    TEncryptionHandlerClient before(kPassword);
    ASSERT_EQ(Send(EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 0 0\"]}}", before)).ResponseNo, 200);
    // Taken between the two requests, so this copy is valid but does not know the captured one.
    older = FileBytes(file);
    const TRequestInfo captured = EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 1 2\"]}}", client);
    ASSERT_EQ(Send(captured).ResponseNo, 200);
    // From here on, any command in the list was run after the second start.
    Adapters->Commands.clear();
    Server.reset();
    c.Make();
    // The program starts again with the password of its file.
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, kPassword,
                                             std::make_shared<fuzz::TInlineDispatcher>());
    Server->AddServerInterface(Adapters);
    std::vector<std::string> spent;
    // Set before the file is opened, so that a call is recorded whether it comes from opening the
    // file or from the request after it.
    Server->OnPasswordSpent = [&](const std::string& why) { spent.push_back(why); };
    std::string error;
    // Start() is not used for this: where the file was removed it would pass true and declare the
    // password new. Here false says that the password was in use before, so an absent file means
    // lost codes.
    EXPECT_EQ(Server->SetReplyCodeFile(file, error, false), c.Starts) << error;
    if (!c.Starts) {
      // Tried just where the start must fail, so that no case leaves a server listening. The
      // reason given by the file is also what LastStartError tells the host.
      Server->SetActive(true);
      EXPECT_FALSE(Server->Active());
      EXPECT_EQ(Server->LastStartError(), error);
      EXPECT_NE(error.find("Until it can, the server serves no request (a copied request could run again)"),
                std::string::npos)
          << error;
    }
    const TResponseInfo again = Send(captured);
    // The exact status is left open, since the cases fail in different ways; what counts is that
    // it is no 200 and that the command did not run.
    EXPECT_NE(again.ResponseNo, 200) << again.ResponseText;
    EXPECT_EQ(Adapters->Commands, std::vector<std::string>{}) << "ran once";
    EXPECT_EQ(spent.size(), c.Starts ? 1u : 0u) << "a new password is asked for";
  }
}

// A password set back (typed again, or a restored password file) never
// comes back into force with an empty memory: its captured requests do
// not run, and the host is asked for a new password.
TEST_F(SealedRequestsTest, ACapturedRequestNeverRunsAfterThePasswordIsSetBack) {
  Start();
  std::vector<std::string> spent;
  TEncryptionHandlerClient client(kPassword);
  const TRequestInfo captured = EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 1 2\"]}}", client);
  // The files of codes as they were before the request ran, restored with
  // the password later.
  const std::filesystem::path file = Folder / "server-reply-codes";
  // Both files are saved, so that what is put back later agrees with itself: the count fits the
  // codes and cannot give the older state away.
  const std::string codesBefore = FileBytes(file);
  const std::string countBefore = FileBytes(TReplayGuard::CountFile(file));
  ASSERT_EQ(Send(captured).ResponseNo, 200);
  Server->SetPassword("a second password of the user");
  // The first password is remembered as retired at the moment it is replaced, not when somebody
  // tries to bring it back.
  EXPECT_TRUE(Server->ReplyCodes().WasRetired(kPassword));
  // This callback takes a note and sets no new password, so the server stays without a usable one
  // and keeps answering 503.
  Server->OnPasswordSpent = [&](const std::string& why) { spent.push_back(why); };
  Server->SetPassword(kPassword);
  // A 503 and not a 401: the password fits the envelope again, but the server will not serve under
  // it.
  EXPECT_EQ(Send(captured).ResponseNo, 503) << "set back in the program";
  // The next start with the restored password file.
  Start();
  // Start made a new server, so the callback has to be attached again; the notes of all three
  // attempts go into the same list.
  Server->OnPasswordSpent = [&](const std::string& why) { spent.push_back(why); };
  EXPECT_EQ(Send(captured).ResponseNo, 503) << "after a restart";
  // The password and its files of codes put back as they were before the
  // request ran: the codes name the password, which is retired all the
  // same.
  Server.reset();
  // Written while no server runs, so that the next start is the first to read them.
  PutFileBytes(file, codesBefore);
  PutFileBytes(TReplayGuard::CountFile(file), countBefore);
  Start();
  Server->OnPasswordSpent = [&](const std::string& why) { spent.push_back(why); };
  EXPECT_EQ(Send(captured).ResponseNo, 503) << "with its codes put back";
  EXPECT_EQ(Adapters->Commands, std::vector<std::string>{"sum 1 2"});
  // One call for each way back: set in the running program, started with the old password, and
  // started with the old files as well.
  ASSERT_EQ(spent.size(), 3u);
  for (const std::string& why : spent)
    EXPECT_EQ(why, "The server password was in force before and was replaced: requests sent under it could run again.");
}

// Two programs serve with one password; one of them replaces it (its
// window, or a start that found it spent): the other serves no more
// requests under the old one, whose codes are no longer in the file (the
// captured request accepted by the first would run again), and asks its
// host, who may take up the new password in force.
TEST_F(SealedRequestsTest, AProgramWhosePasswordAnotherReplacedServesItNoMore) {
  Start();
  // Moved out so that the next Start does not end it. Both servers now run on one file of codes
  // and share the adapters, whose list therefore holds the commands of both.
  auto first = std::move(Server);
  Start();
  TEncryptionHandlerClient client(kPassword);
  const TRequestInfo captured = EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 1 2\"]}}", client);
  ASSERT_EQ(Send(captured).ResponseNo, 200);
  // "Server" is the second program here: it has accepted the captured request and now replaces the
  // password. The first one is told nothing directly.
  Server->SetPassword("the password the other one made");
  // From here "Server" is the program that still has the old password.
  std::swap(Server, first);
  std::vector<std::string> spent;
  Server->OnPasswordSpent = [&](const std::string& why) { spent.push_back(why); };
  const TResponseInfo again = Send(captured);
  EXPECT_EQ(again.ResponseNo, 503);
  EXPECT_EQ(Adapters->Commands, std::vector<std::string>{"sum 1 2"}) << "ran once";
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0], "Another start of the program put a new server password in force (\"" +
                          (Folder / "server-reply-codes").string() +
                          "\" keeps its reply codes): the one before serves no more requests.");
  TEncryptionHandlerClient other(kPassword);
  // A request never seen before is turned away too, so the 503 is about the password and not about
  // a repeated code.
  EXPECT_EQ(Send(EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 3 4\"]}}", other)).ResponseNo, 503);
  // The new one taken up: served, and what the other program accepted
  // under it is known.
  ASSERT_TRUE(Server->ReplyCodes().KeepsCodesFor("the password the other one made"));
  Server->SetPassword("the password the other one made");
  TEncryptionHandlerClient renewed("the password the other one made");
  const TRequestInfo underNew = EnvelopedPost("/commands", "{\"action\": {\"commands\": [\"sum 5 6\"]}}", renewed);
  EXPECT_EQ(Send(underNew).ResponseNo, 200);
  std::swap(Server, first);
  // After the second swap this is the program that made the password. It did not see the request
  // itself and knows its code through the shared file, hence the 401.
  EXPECT_EQ(Send(underNew).ResponseNo, 401);
  EXPECT_EQ(Adapters->Commands, (std::vector<std::string>{"sum 1 2", "sum 5 6"}));
  first.reset();
}

// A client that writes indented JSON: a captured request with its vector
// rewritten (the line end in the first block made a tab) and one block of
// the ciphertext under its reply code replaced, 100 000 times, so that the
// block after it changes only in bytes that stay text. Bytes changed under
// the reply code are random: they no longer form the client's GUID, so
// none of the tries runs the command.
TEST_F(SealedRequestsTest, ACapturedRequestChangedInTransitNeverRuns) {
  // Without a file the codes stay in memory, which is enough for a single run and spares the disk
  // during the many tries.
  Start(false);
  // A fixed code and a text laid out by hand, because the places of the blocks are worked out from
  // them below.
  const std::string code = "{6F9619FF-8B86-4D11-B42D-00C04FC964FF}";
  const std::string text =
      "{\n  \"action\": {\n    \"commands\": [\n      \"sum 1 2\"\n    ]\n  },\n  \"ReplyCode\": \"" + code + "\"\n}";
  std::string data;
  std::string vector;
  EncryptText(text, kPassword, data, vector);
  // EncryptText gives both values as Base64, so they go into the body as they are. This first
  // request runs; its command is the one expected at the end.
  ASSERT_EQ(Send(JsonPost("/commands", "{\"Code\": \"" + vector + "\", \"RequestData\": \"" + data + "\"}")).ResponseNo,
            200);
  std::string cipher;
  std::string iv;
  ASSERT_TRUE(Base64Decode(data, cipher));
  ASSERT_TRUE(Base64Decode(vector, iv));
  ASSERT_EQ(text[1], '\n');
  // With chained blocks a bit changed in the vector changes the same bit of the first block of
  // text: 10 xor 3 is 9, so the line end becomes a tab. Both are blank space in JSON, so the
  // meaning stays the same while the vector is a new one.
  iv[1] = static_cast<char>(iv[1] ^ ('\n' ^ '\t'));
  // The first block that lies under the reply code's digits, with the one
  // after it.
  const std::size_t digits = text.find(code) + 1;
  // Rounds up to the first block that begins within the code. The digits start at 78, so (78 + 7)
  // / 8 is 10: block 10 covers 80 to 87, and the one after it 88 to 95. The check below keeps both
  // inside the 36 characters, which end before 114.
  const std::size_t block = (digits + 7) / 8;
  ASSERT_LE(8 * block + 16, digits + 36);
  // A fixed seed makes a failing try come back in the next run.
  std::mt19937_64 random(20240113);
  int opened = 0;
  for (int attempt = 0; attempt < 100000; ++attempt) {
    // Every try starts from the untouched ciphertext, so changes do not pile up.
    std::string changed = cipher;
    for (std::size_t i = 0; i < 8; ++i) {
      // The change of the next block: a byte that keeps its character text.
      const unsigned char next = static_cast<unsigned char>(text[8 * block + 8 + i]);
      unsigned char flip = 0;
      // The flip is 1 to 15, so each byte really changes but keeps its upper four bits: a digit
      // stays between 0x30 and 0x3F. Flips that would break the JSON string are drawn again; the
      // hyphen 0x2D with 15, for instance, would give a quote.
      do flip = static_cast<unsigned char>(1 + random() % 15);
      while ((next ^ flip) == '"' || (next ^ flip) == '\\' || (next ^ flip) < 32);
      // Changing a byte here scrambles the whole of this block when it is decrypted, and changes
      // the byte at the same place in the next block by exactly the flip.
      changed[8 * block + i] = static_cast<char>(changed[8 * block + i] ^ flip);
    }
    const TResponseInfo response = Send(Sealed(iv, changed));
    // Anything but a 401 counts, a syntax error included, since that would already mean that the
    // changed envelope had been accepted as opened.
    if (response.ResponseNo != 401) ++opened;
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Adapters->Commands, std::vector<std::string>{"sum 1 2"});
}

}  // namespace
}  // namespace vrk::server::testing
