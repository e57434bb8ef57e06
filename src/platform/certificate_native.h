#pragma once
// Platform-internal: a certificate as GIO hands it over. Only
// src/platform/*.cpp include this header.

#include <gio/gio.h>

#include <optional>

#include "platform/certificate.h"

namespace platform {

// Trusted when the TLS layer found none of the errors.
std::optional<CertificateInfo> CertificateFromGio(GTlsCertificate* certificate, GTlsCertificateFlags errors);

}  // namespace platform
