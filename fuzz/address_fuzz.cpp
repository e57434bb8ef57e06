// Text typed in the address field or handed over on the command line, made
// into an address, and the hosts and origins read from addresses.
#include "app/app.h"
#include "core/host_key.h"
#include "core/own_page.h"
#include "core/web_address.h"
#include "fuzz_home.h"
#include "tab/favicons.h"
#include "tab/typed_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string text(fuzzhome::Bytes(data, size));
  TypedAddress::Read(text);
  const std::string url = TypedAddress::Normalize(text).url;
  for (const std::string& address : {text, url}) {
    TypedAddress::WwwVariant(address);
    TypedAddress::IsBareDomain(address);
    TypedAddress::PreferredURL(address);
    WebAddress::RawHost(address);
    OwnPage::IsOwn(address);
    Vault::HostOfURL(address);
    Favicons::HostOf(address);
    Favicons::OriginOf(address);
  }
  if (text.find('\0') == std::string::npos) App::AddressFromArgument(text, fuzzhome::Work().string());
  return 0;
}
