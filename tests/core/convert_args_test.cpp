// The converter's command line: what each command takes, and the words that
// make a command line unusable.
#include <gtest/gtest.h>

#include "convert/convert_args.h"

namespace {

struct GoodCase {
  std::vector<std::string> words;
  ConvertCommand command;
  std::vector<std::string> inputs;
  std::string output;
  int scale;
};

TEST(ConvertArgs, ReadsEveryCommandsFilesAndOptions) {
  using C = ConvertCommand;
  const GoodCase cases[] = {
      {{"export", "a.chr"}, C::kExport, {"a.chr"}, "-", 1},
      {{"export", "a.chr", "-o", "a.txt"}, C::kExport, {"a.chr"}, "a.txt", 1},
      {{"export", "-o", "a.txt", "-"}, C::kExport, {"-"}, "a.txt", 1},
      {{"export", "--output=a.txt", "a.chr"}, C::kExport, {"a.chr"}, "a.txt", 1},
      {{"import", "a.txt", "--output", "-"}, C::kImport, {"a.txt"}, "-", 1},
      {{"check", "a.chr", "a.txt"}, C::kCheck, {"a.chr", "a.txt"}, "-", 1},
      {{"check", "-", "a.txt"}, C::kCheck, {"-", "a.txt"}, "-", 1},
      {{"from-psf", "f.psf.gz", "-o", "f.chr"}, C::kFromPsf, {"f.psf.gz"}, "f.chr", 1},
      {{"render", "a.chr", "-o", "a.png", "--scale", "3"}, C::kRender, {"a.chr"}, "a.png", 3},
      {{"render", "--scale=8", "a.chr", "-o", "a.png"}, C::kRender, {"a.chr"}, "a.png", 8},
      {{"export", "--", "-o"}, C::kExport, {"-o"}, "-", 1},  // a file named -o
      {{"--help"}, C::kHelp, {}, "-", 1},
      {{"import", "-h"}, C::kHelp, {}, "-", 1},
      {{"render", "x", "--version"}, C::kVersion, {}, "-", 1},
      {{"from-bdf", "f.bdf", "-o", "f.chr", "--place", "baseline"}, C::kFromBdf, {"f.bdf"}, "f.chr", 1},
      {{"to-bdf", "f.chr", "-o", "-"}, C::kToBdf, {"f.chr"}, "-", 1},
      {{"from-png", "-", "-o", "f.chr"}, C::kFromPng, {"-"}, "f.chr", 1},
  };
  for (const GoodCase& c : cases) {
    ConvertArgs args;
    std::string problem;
    const std::string line = testing::PrintToString(c.words);
    ASSERT_TRUE(ParseConvertArgs(c.words, args, problem)) << line << ": " << problem;
    EXPECT_EQ(args.command, c.command) << line;
    EXPECT_EQ(args.inputs, c.inputs) << line;
    EXPECT_EQ(args.output, c.output) << line;
    EXPECT_EQ(args.scale, c.scale) << line;
  }
}

TEST(ConvertArgs, ReadsTheFontOptions) {
  struct Case {
    std::vector<std::string> words;
    bool baseline, by_character, text_given;
    std::string text, family;
  };
  const Case cases[] = {
      {{"from-bdf", "f.bdf", "-o", "f.chr"}, false, false, false, "", ""},
      {{"from-bdf", "f.bdf", "-o", "f.chr", "--place", "top"}, false, false, false, "", ""},
      {{"from-bdf", "--place=baseline", "f.bdf", "-o", "f.chr"}, true, false, false, "", ""},
      {{"from-psf", "f.psf", "-o", "f.chr", "--by-character"}, false, true, false, "", ""},
      {{"from-psf", "f.psf", "-o", "f.chr", "--by-position"}, false, false, false, "", ""},
      {{"render", "a.chr", "-o", "a.png", "--text", "-o x\ny"}, false, false, true, "-o x\ny", ""},
      {{"render", "a.chr", "-o", "a.png", "--text="}, false, false, true, "", ""},
      {{"to-bdf", "a.chr", "-o", "a.bdf", "--family", "Tiny 8"}, false, false, false, "", "Tiny 8"},
  };
  for (const Case& c : cases) {
    ConvertArgs args;
    std::string problem;
    const std::string line = testing::PrintToString(c.words);
    ASSERT_TRUE(ParseConvertArgs(c.words, args, problem)) << line << ": " << problem;
    EXPECT_EQ(args.place_baseline, c.baseline) << line;
    EXPECT_EQ(args.by_character, c.by_character) << line;
    EXPECT_EQ(args.text_given, c.text_given) << line;
    EXPECT_EQ(args.text, c.text) << line;
    EXPECT_EQ(args.family_given, !c.family.empty()) << line;
    EXPECT_EQ(args.family, c.family) << line;
  }
}

TEST(ConvertArgs, RefusesUnusableCommandLines) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"convert", "a.chr"}, "unknown command 'convert'"},
      {{"export"}, "usage: glimmerdot-convert export FONT.chr [-o OUT.txt]"},
      {{"export", "a.chr", "b.chr"}, "usage: glimmerdot-convert export FONT.chr [-o OUT.txt]"},
      {{"import", "a.txt"},
       "import needs -o OUT: usage: glimmerdot-convert import EXPORT.txt -o FONT.chr"},
      {{"from-psf", "f.psf"},
       "from-psf needs -o OUT: usage: glimmerdot-convert from-psf CONSOLE.psf[.gz] -o FONT.chr "
       "[--by-position | --by-character]"},
      {{"render", "a.chr"},
       "render needs -o OUT: usage: glimmerdot-convert render FONT.chr -o OUT.png [--scale N] "
       "[--text TEXT]"},
      {{"check", "a.chr"}, "usage: glimmerdot-convert check FONT.chr EXPORT.txt"},
      {{"check", "-", "-"}, "only one of the two files can be standard input"},
      {{"check", "a.chr", "a.txt", "-o", "x"}, "check writes no file: -o does not go with it"},
      {{"export", "a.chr", "-o"}, "-o needs a value"},
      {{"export", "a.chr", "-o", ""}, "-o needs a file name"},
      {{"export", "a.chr", "-o", "x", "-o", "y"}, "-o given twice"},
      {{"export", "a.chr", "-x"}, "unknown option '-x'"},
      {{"export", "a.chr", "--scale", "2"}, "--scale goes only with render"},
      {{"render", "a.chr", "-o", "a.png", "--scale", "0"}, "--scale takes a whole number from 1 to 8"},
      {{"render", "a.chr", "-o", "a.png", "--scale", "9"}, "--scale takes a whole number from 1 to 8"},
      {{"render", "a.chr", "-o", "a.png", "--scale", "2x"}, "--scale takes a whole number from 1 to 8"},
      {{"render", "a.chr", "-o", "a.png", "--scale=-1"}, "--scale takes a whole number from 1 to 8"},
      {{"render", "a.chr", "-o", "a.png", "--scale", "2", "--scale", "2"}, "--scale given twice"},
      {{"from-bdf", "a.bdf"},
       "from-bdf needs -o OUT: usage: glimmerdot-convert from-bdf FONT.bdf -o FONT.chr "
       "[--place top|baseline]"},
      {{"to-bdf", "a.chr", "b.chr", "-o", "a.bdf"},
       "usage: glimmerdot-convert to-bdf FONT.chr -o FONT.bdf [--family NAME]"},
      {{"from-png", "a.png"}, "from-png needs -o OUT: usage: glimmerdot-convert from-png SHEET.png -o FONT.chr"},
      {{"from-bdf", "a.bdf", "-o", "a.chr", "--place", "middle"}, "--place takes top or baseline"},
      {{"from-bdf", "a.bdf", "-o", "a.chr", "--place=top", "--place=top"}, "--place given twice"},
      {{"from-psf", "a.psf", "-o", "a.chr", "--place", "top"}, "--place goes only with from-bdf"},
      {{"to-bdf", "a.chr", "-o", "a.bdf", "--family", ""}, "--family needs a name"},
      {{"from-bdf", "a.bdf", "-o", "a.chr", "--family", "x"}, "--family goes only with to-bdf"},
      {{"from-psf", "a.psf", "-o", "a.chr", "--by-position", "--by-character"},
       "--by-position and --by-character: give one of them, once"},
      {{"from-psf", "a.psf", "-o", "a.chr", "--by-character=yes"}, "--by-character takes no value"},
      {{"from-bdf", "a.bdf", "-o", "a.chr", "--by-character"}, "--by-character goes only with from-psf"},
      {{"render", "a.chr", "-o", "a.png", "--text"}, "--text needs a value"},
      {{"render", "a.chr", "-o", "a.png", "--text", "a", "--text", "b"}, "--text given twice"},
      {{"export", "a.chr", "--text", "a"}, "--text goes only with render"},
  };
  for (const auto& [words, message] : cases) {
    ConvertArgs args;
    std::string problem;
    EXPECT_FALSE(ParseConvertArgs(words, args, problem)) << testing::PrintToString(words);
    EXPECT_EQ(problem, message) << testing::PrintToString(words);
  }
}

TEST(ConvertArgs, HelpNamesEveryCommand) {
  const std::string usage = ConvertUsage();
  for (const char* command : {"export FONT.chr", "import EXPORT.txt", "check FONT.chr EXPORT.txt",
                              "from-psf CONSOLE.psf", "render FONT.chr", "from-bdf FONT.bdf",
                              "to-bdf FONT.chr", "from-png SHEET.png", "--text TEXT", "--by-character",
                              "--place top|baseline", "--family NAME", "--version"})
    EXPECT_NE(usage.find(command), std::string::npos) << command;
}

}  // namespace
