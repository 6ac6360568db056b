// The machine code and the default password against Python's hashlib, from
// fixed inputs and from this computer's own firmware files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/content_json.h"
#include "server/machine_code.h"
#include "server/tests/python_support.h"

namespace vrk::server::testing {
namespace {

namespace fs = std::filesystem;

// Each input runs through the whole chain: date and version make the description, the description
// makes the code, and the code with application and computer makes the password. Only the shape of
// the results is checked here; their values are compared by the script, which gets inputs and
// results together.
TEST(MachineCode, DescriptionCodeAndPasswordMatchHashlib) {
  struct TInput {
    std::string Date;
    std::string Version;
    std::string Application;
    std::string Computer;
  };
  // The explicit length 12 (5 + 1 + 6) keeps the zero byte and "second"; built from the literal
  // alone, the string would end at "first".
  const std::vector<TInput> inputs = {
      {"03/14/2019\n", "1.2.3\n", "GORVAN 2D", "workstation"},
      {"", "", "GORVAN 3D", "vm"},
      {"12/01/2022  \r\n", "ACME - 1072009\nBIOS Date: 12/01/22\n", "GORVAN 2D", "laptop-0123456"},
      {"01/01/2011", std::string("first\0second", 12), "GORVAN MPM", "Größe"},
      {"05/2020", "Ünïcode € version", "GORVAN 2D", "host"},
  };
  const std::string cases = TempPath("machine-codes.json");
  std::ofstream out(cases);
  for (const TInput& input : inputs) {
    const std::string description = MakeBiosDescription(input.Date, input.Version);
    const std::string code = MachineCodeOfDescription(description);
    const std::string password = MakeDefaultServerPassword(input.Application, input.Computer, code);
    EXPECT_EQ(code.size(), 19u);
    // Dashes stand at 4, 9 and 14, so the 19 characters are four groups of four hex digits. The
    // cast matters because isxdigit is undefined for negative char values.
    for (std::size_t i = 0; i < code.size(); ++i)
      EXPECT_TRUE(i % 5 == 4 ? code[i] == '-' : std::isxdigit(static_cast<unsigned char>(code[i])) != 0) << code;
    ASSERT_EQ(password.size(), 16u);
    for (char c : password) EXPECT_NE(kPasswordAlphabet.find(c), std::string_view::npos) << password;
    // The same inputs give the same password; another computer another one.
    EXPECT_EQ(MakeDefaultServerPassword(input.Application, input.Computer, code), password);
    EXPECT_NE(MakeDefaultServerPassword(input.Application, input.Computer + "x", code), password);
    TCDObject line;
    line.AddString("date", input.Date);
    line.AddString("version", input.Version);
    line.AddString("application", input.Application);
    line.AddString("computer", input.Computer);
    line.AddString("description", description);
    line.AddString("code", code);
    line.AddString("password", password);
    out << TCSJSON::ContentDataToString(line) << "\n";
  }
  // Flushes the buffered lines, so that the script doesn't read a file cut short.
  out.close();
  EXPECT_EQ(MakeBiosDescription("", ""), "01/2000 |NO_BIOS_VERSION_SET");
  // The date loses its line end, while each line end of the version becomes CR LF, the last one
  // included.
  EXPECT_EQ(MakeBiosDescription("03/14/2019\n", "a\nb\n"), "03/14/2019 |a\r\nb\r\n");
  if (VRK_AVAILABLE(fs::exists(VRK_PYTHON), "python3")) ExpectPythonScript("machine_code_checks.py", {"check", cases});
}

TEST(MachineCode, ThisComputersCodeComesFromItsFirmwareFilesOrTheFallbacks) {
  const fs::path folder = TempPath("dmi");
  fs::create_directories(folder);
  // Must come before the files are written: the empty folder is what brings out both fallbacks.
  EXPECT_EQ(ReadBiosDescription(folder.string()), "01/2000 |NO_BIOS_VERSION_SET");
  // The temporary stream closes at the end of the statement, so the text is on file before it is
  // read.
  std::ofstream(folder / "bios_date") << "07/21/2023\n";
  std::ofstream(folder / "bios_version") << "2.19.1\n";
  EXPECT_EQ(ReadBiosDescription(folder.string()), "07/21/2023 |2.19.1\r\n");
  // The real firmware differs by computer, so the two ways to the code are compared with each
  // other, not with a fixed value.
  EXPECT_EQ(GetMachineCode(), MachineCodeOfDescription(ReadBiosDescription()));
  EXPECT_EQ(GetMachineCode().size(), 19u);
  EXPECT_LE(ComputerNameForPassword().size(), 15u);
  EXPECT_FALSE(ComputerNameForPassword().empty());
}

}  // namespace
}  // namespace vrk::server::testing
