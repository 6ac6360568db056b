// Command text made by MakeCommandText reads back as the value it was made
// from: "set <property> <value>" through the interpreter sets exactly that
// value, for every property kind and the awkward values of each.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "command_test_objects.h"
#include "commands/command_text.h"
#include "objectmodel/names.h"

namespace vrk::commands::testing {
namespace {

using objectmodel::TVarRec;

class CommandTextTest : public CommandLanguageTest {
 protected:
  // Makes "set <property> <value>", runs it and answers the text.
  std::string SetThroughCommand(objectmodel::TVrkIntrinsicProperty& property, const TVarRec& value) {
    // The property goes in as an object argument and comes out as its name. The command is then
    // parsed from plain text, so nothing but that text carries the value across.
    const std::string text = Interpreter().MakeCommandText("set", {objectmodel::ObjectVarRec(&property), value});
    EXPECT_TRUE(Interpreter().Interpret(text)) << text << ": " << Interpreter().LastExtraInfo();
    return text;
  }
};

TEST_F(CommandTextTest, NumbersReadBackBitForBit) {
  // Includes both zeros, the smallest subnormal and the smallest normal double, the largest finite
  // one, NaN and both infinities, besides fractions with no exact binary form.
  const double cases[] = {0.1,
                          -0.0,
                          0.0,
                          5e-324,
                          2.2250738585072014e-308,
                          1.7976931348623157e308,
                          -123456789.125,
                          1e21,
                          1e-7,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          1.0 / 3.0};
  objectmodel::TIPDouble& scale = Plot1().Property(TTestPlot::Scale);
  for (double value : cases) {
    SCOPED_TRACE(FormatCommandNumber(value));
    // Starts each round from a value that is not among the cases, so a command that changed
    // nothing cannot pass.
    Plot1().Set(TTestPlot::Scale, 42.0);
    SetThroughCommand(scale, objectmodel::ExtendedVarRec(value));
    // NaN compares unequal even to itself and its bits may differ, so only its being NaN is
    // checked. The other values are compared by bits, because == would take -0.0 for 0.0.
    if (std::isnan(value))
      EXPECT_TRUE(std::isnan(scale.Value()));
    else
      EXPECT_EQ(std::bit_cast<std::uint64_t>(scale.Value()), std::bit_cast<std::uint64_t>(value));
  }
  EXPECT_EQ(FormatCommandNumber(0.1), "0.1");
  EXPECT_EQ(FormatCommandNumber(-0.0), "-0");
  EXPECT_EQ(FormatCommandNumber(5e-324), "5e-324");
}

TEST_F(CommandTextTest, IntegersAndBooleansReadBack) {
  objectmodel::TIPInteger& intervals = Plot1().Property(TTestPlot::Intervals);
  // The minimum, -2147483648, is the hard case: its positive counterpart does not fit in 32 bits,
  // so reading the digits first and negating afterwards in that type would overflow.
  for (std::int32_t value :
       {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SetThroughCommand(intervals, objectmodel::IntegerVarRec(value));
    EXPECT_EQ(intervals.Value(), value);
  }
  objectmodel::TIPBoolean& legend = Plot1().Property(TTestPlot::DrawLegend);
  EXPECT_EQ(SetThroughCommand(legend, objectmodel::BooleanVarRec(true)), "set Plot_1.DrawLegend True");
  EXPECT_TRUE(legend.Value());
  SetThroughCommand(legend, objectmodel::BooleanVarRec(false));
  EXPECT_FALSE(legend.Value());
}

TEST_F(CommandTextTest, TextsReadBackWhateverTheirQuotes) {
  // The quotes go from one kind, through both kinds, to runs of three, which clash with the '''
  // delimiter QuoteText can use. Others hold characters that could end a line, start a comment or
  // be trimmed if the quoting did not protect them.
  const std::string cases[] = {"",
                               "plain",
                               "say \"hi\"",
                               "it's",
                               "both \" and '",
                               "\"'",
                               "'a\"",
                               "ends in \"\" and '",
                               "three \"\"\" and '",
                               "three ''' and \"",
                               "\"\"\"",
                               "tab\there",
                               "line\nbreak\r\nand more",
                               "Ünter_1 東京 \xF0\x9F\x98\x80",
                               "# not a comment",
                               "@python:run not an interpreter",
                               "   blanks   "};
  objectmodel::TIPText& title = Plot1().Property(TTestPlot::Title);
  for (const std::string& value : cases) {
    SCOPED_TRACE(value);
    // Without this the first case, the empty text, could pass on a title that was empty already.
    title.SetValue("something else");
    const std::string text = SetThroughCommand(title, objectmodel::StringVarRec(value));
    EXPECT_EQ(title.Value(), value) << text;
  }
}

TEST_F(CommandTextTest, ATextQuoteTextWouldChangeIsRefusedNamingIt) {
  const std::string value = "holds ''' and \"\"\"";
  // Within its ''' delimiters QuoteText shortens the inner ''' to a single ', so the text would
  // read back as a different value.
  EXPECT_EQ(objectmodel::QuoteText(value), "'''holds ' and \"\"\"'''");  // what quoting would lose
  try {
    Interpreter().MakeCommandText(
        "set", {objectmodel::ObjectVarRec(&Plot1().Property(TTestPlot::Title)), objectmodel::StringVarRec(value)});
    ADD_FAILURE() << "no error";
  } catch (const ECommandsError& error) {
    EXPECT_NE(std::string(error.what()).find(value), std::string::npos) << error.what();
  }
}

TEST_F(CommandTextTest, ObjectsAndEnumerationsAreWrittenByTheirCommandNames) {
  objectmodel::TIPVrkObject& partner = Plot1().Property(TTestPlot::Partner);
  EXPECT_EQ(SetThroughCommand(partner, objectmodel::ObjectVarRec(&Plot2())), "set Plot_1.Partner Plot_2");
  EXPECT_EQ(partner.Value(), &Plot2());
  // Runs after Plot_2 was set, so nil has to clear an existing reference.
  EXPECT_EQ(SetThroughCommand(partner, objectmodel::ObjectVarRec(nullptr)), "set Plot_1.Partner nil");
  EXPECT_EQ(partner.Value(), nullptr);
  objectmodel::TIPEnumeration& plotType = Plot1().Property(TTestPlot::PlotType);
  // Sets by name and reads the ordinal, then sets by ordinal and reads the name, which covers both
  // enumeration branches of SetPropertyFromCommandValue.
  SetThroughCommand(plotType, objectmodel::StringVarRec("Arrows"));
  EXPECT_EQ(plotType.IntValue(), 2);
  SetThroughCommand(plotType, objectmodel::IntegerVarRec(1));
  EXPECT_EQ(plotType.StrValueOriginal(), "Shadings");
  // This overload takes the target apart from the arguments; the text is only compared, not run.
  EXPECT_EQ(
      Interpreter().MakeCommandText("zoom", &Plot2(), {objectmodel::ExtendedVarRec(2.5), objectmodel::Int64VarRec(7)}),
      "zoom Plot_2 2.5 7");
}

}  // namespace
}  // namespace vrk::commands::testing
