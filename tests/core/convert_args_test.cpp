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

TEST(ConvertArgs, RefusesUnusableCommandLines) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"convert", "a.chr"}, "unknown command 'convert'"},
      {{"export"}, "usage: glimmerdot-convert export FONT.chr [-o OUT.txt]"},
      {{"export", "a.chr", "b.chr"}, "usage: glimmerdot-convert export FONT.chr [-o OUT.txt]"},
      {{"import", "a.txt"},
       "import needs -o OUT: usage: glimmerdot-convert import EXPORT.txt -o FONT.chr"},
      {{"from-psf", "f.psf"},
       "from-psf needs -o OUT: usage: glimmerdot-convert from-psf CONSOLE.psf[.gz] -o FONT.chr"},
      {{"render", "a.chr"},
       "render needs -o OUT: usage: glimmerdot-convert render FONT.chr -o OUT.png [--scale N]"},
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
                              "from-psf CONSOLE.psf", "render FONT.chr", "--version"})
    EXPECT_NE(usage.find(command), std::string::npos) << command;
}

}  // namespace
