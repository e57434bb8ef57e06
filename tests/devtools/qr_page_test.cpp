// The QR page's file: the address and title arrive as script texts whatever
// they hold, and the page goes with the card.
#include "devtools/qr_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/temp_home.h"

namespace {

TEST(QRPageTest, AddressAndTitleStayTextAndTheFileGoes) {
  testsupport::TempHome home;
  // A value that holds a later slot's name must not be filled again.
  const std::string url = "https://x.org/a'b\\c\"d</script>/*TITLE*/";
  const std::string title = "Line one\r\nLine\ttwo <b>/*GLASS*/";
  const std::string address = QRPage::WritePage(url, title, true);
  ASSERT_FALSE(address.empty());
  const std::filesystem::path file = platform::files::TempFolder() / QRPage::kFileName;
  const std::string page = testsupport::ReadText(file);
  EXPECT_NE(page.find(R"(URL_='https://x.org/a\'b\\c"d\x3c/script>/*TITLE*/',)"), std::string::npos);
  EXPECT_NE(page.find(R"(TTL='Line one\nLine\ttwo \x3cb>/*GLASS*/',GV=true;)"), std::string::npos);
  EXPECT_NE(page.find("QR='data:image/png;base64,"), std::string::npos);
  EXPECT_EQ(page.find("</script>/*"), std::string::npos);

  QRPage::DeletePage();
  EXPECT_FALSE(std::filesystem::exists(file));
  QRPage::DeletePage();  // a missing file is no error
}

}  // namespace
