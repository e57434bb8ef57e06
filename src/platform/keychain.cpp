#include "platform/keychain.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <map>
#include <utility>

#include "platform/crypto.h"

namespace platform::keychain {
namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "rir.ivevodu.vov.password",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SecretSchemaAttributeType(0)},
      },
  };
  return &schema;
}

bool Fail(GError* e, const char* what, std::string* error) {
  if (error) *error = std::string(what) + ": " + (e && e->message ? e->message : "unknown error");
  g_clear_error(&e);
  return false;
}

Status StatusOf(GError* e) {
  Status status = Status::Failed;
  if (e->domain == SECRET_ERROR && e->code == SECRET_ERROR_IS_LOCKED)
    status = Status::Refused;
  else if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    status = Status::Refused;
  else if (e->domain == G_DBUS_ERROR || e->domain == G_IO_ERROR)
    status = Status::NoService;
  g_clear_error(&e);
  return status;
}

struct Memory {
  bool on = false;
  Status fail = Status::Ok;
  std::map<std::pair<std::string, std::string>, std::string> items;
};

Memory& Mem() {
  static Memory memory;
  return memory;
}

// Stored as bytes so that any secret comes back exactly as given; an item
// with the same service and account is replaced.
gboolean StoreBytes(const std::string& service, const std::string& account, const std::string& secret,
                    GError** error) {
  if (Mem().on) {
    Mem().items[{service, account}] = secret;
    return TRUE;
  }
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  std::string label = service + "/" + account;
  gboolean ok =
      secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                        error, "service", service.c_str(), "account", account.c_str(), nullptr);
  secret_value_unref(value);
  return ok;
}

}  // namespace

Status Find(const std::string& service, const std::string& account, std::string& secret) {
  secret.clear();
  if (Mem().on) {
    if (Mem().fail != Status::Ok) return Mem().fail;
    auto it = Mem().items.find({service, account});
    if (it == Mem().items.end()) return Status::NotFound;
    secret = it->second;
    return Status::Ok;
  }
  GError* e = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(Schema(), nullptr, &e, "service", service.c_str(),
                                                          "account", account.c_str(), nullptr);
  if (e) {
    if (value) secret_value_unref(value);
    return StatusOf(e);
  }
  if (!value) return Status::NotFound;
  gsize length = 0;
  const gchar* data = secret_value_get(value, &length);
  if (data) secret.assign(data, length);
  secret_value_unref(value);
  return Status::Ok;
}

Status Add(const std::string& service, const std::string& account, const std::string& secret) {
  // The Secret Service replaces an item on store: look first, so that a key
  // in use is never overwritten.
  std::string existing;
  Status found = Find(service, account, existing);
  crypto::Wipe(existing);
  if (found == Status::Ok) return Status::Duplicate;
  if (found != Status::NotFound) return found;
  GError* e = nullptr;
  gboolean ok = StoreBytes(service, account, secret, &e);
  if (e) return StatusOf(e);
  return ok ? Status::Ok : Status::Failed;
}

bool Store(const std::string& service, const std::string& account, const std::string& secret,
           std::string* error) {
  if (error) error->clear();
  GError* e = nullptr;
  gboolean ok = StoreBytes(service, account, secret, &e);
  if (!ok) return Fail(e, "cannot store the keychain item", error);
  return true;
}

std::optional<std::string> Lookup(const std::string& service, const std::string& account,
                                  std::string* error) {
  if (error) error->clear();
  if (Mem().on) {
    auto it = Mem().items.find({service, account});
    if (it == Mem().items.end()) return std::nullopt;
    return it->second;
  }
  GError* e = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(Schema(), nullptr, &e, "service", service.c_str(),
                                                          "account", account.c_str(), nullptr);
  if (e) {
    Fail(e, "cannot read the keychain item", error);
    if (value) secret_value_unref(value);
    return std::nullopt;
  }
  if (!value) return std::nullopt;
  gsize length = 0;
  const gchar* data = secret_value_get(value, &length);
  std::string secret(data ? data : "", data ? length : 0);
  secret_value_unref(value);
  return secret;
}

bool Delete(const std::string& service, const std::string& account, std::string* error) {
  if (error) error->clear();
  if (Mem().on) {
    Mem().items.erase({service, account});
    return true;
  }
  GError* e = nullptr;
  // False without an error means there was nothing to delete.
  secret_password_clear_sync(Schema(), nullptr, &e, "service", service.c_str(), "account", account.c_str(),
                             nullptr);
  if (e) return Fail(e, "cannot delete the keychain item", error);
  return true;
}

namespace testing {
void UseMemory(bool on) {
  for (auto& [key, secret] : Mem().items) crypto::Wipe(secret);
  Mem() = Memory{};
  Mem().on = on;
}
void FailWith(Status status) { Mem().fail = status; }
}  // namespace testing

}  // namespace platform::keychain
