// A studio that translates the launcher finds its texts where the shipping guide says.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/files.h"
#include "support/locations.h"

namespace gf::testing {
namespace {

TEST(LaunchersTexts, AreWhereTheShippingGuideSays) {
  const std::string guide = platform::read_file(source_dir() / "docs/shipping.md").value();
  const std::size_t section = guide.find("## The launcher's texts");
  ASSERT_NE(section, std::string::npos);
  const std::string text = guide.substr(section, guide.find("\n## ", section + 1) - section);

  std::string named;  // all the files that the table's rows name
  std::istringstream lines(text);
  const std::regex file("`([^`]+)`");
  for (std::string row; std::getline(lines, row);) {
    if (!row.starts_with('|')) continue;
    for (auto match = std::sregex_iterator(row.begin(), row.end(), file);
         match != std::sregex_iterator(); ++match) {
      const auto content = platform::read_file(source_dir() / (*match)[1].str());
      ASSERT_TRUE(content) << (*match)[1];
      named += *content;
    }
  }
  for (const char* said : {"正在检查本地文件", "安装目录中已有另一个游戏", "正在检查更新",
                           "更新未能完成", "已下载", "正在校验本地文件", "0 %", "项目"}) {
    EXPECT_NE(named.find(said), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace gf::testing
