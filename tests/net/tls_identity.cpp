/*
 * Makes a throwaway server identity in memory. The constructor creates an Ed25519 key, has it sign
 * its own certificate and installs both in the TLS context. certificate_pem() reads the
 * certificate back from that context, so that a client can be given it as an authority.
 */
#include "net/tls_identity.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace gf::testing {

using platform::OpenSslHandle;

TlsIdentity::TlsIdentity(const char* subject_alt_name) {
  constexpr long kDay = 24 * 60 * 60;
  const OpenSslHandle<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  const OpenSslHandle<X509, X509_free> certificate(X509_new());
  X509* made = certificate.get();
  X509_set_version(made, X509_VERSION_3);
  // Valid from a day ago until a day ahead, so the current time is well inside.
  X509_gmtime_adj(X509_getm_notBefore(made), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(made), kDay);
  X509_set_pubkey(made, key.get());
  X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "O", MBSTRING_ASC,
                             platform::as_bytes(subject_alt_name), -1, -1, 0);
  // Issuer and subject are the same in a self-signed certificate.
  X509_set_issuer_name(made, X509_get_subject_name(made));
  const OpenSslHandle<X509_EXTENSION, X509_EXTENSION_free> names(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, subject_alt_name));
  X509_add_ext(made, names.get(), -1);
  // Signing comes last because the signature covers all the fields above. Ed25519 takes no
  // separate digest, hence the null.
  X509_sign(made, key.get(), nullptr);

  // The context takes its own references, so the local handles may release theirs.
  SSL_CTX_use_certificate(context(), made);
  SSL_CTX_use_PrivateKey(context(), key.get());
}

std::string TlsIdentity::certificate_pem() const {
  const OpenSslHandle<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(memory.get(), SSL_CTX_get0_certificate(context()));
  char* text = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &text);
  return {text, static_cast<std::size_t>(size)};
}

}  // namespace gf::testing
