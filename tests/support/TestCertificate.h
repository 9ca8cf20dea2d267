#pragma once
// A self-signed certificate for 127.0.0.1, made fresh by the test that needs a TLS server, so the
// code under test can be told to trust it (verification itself always stays on).
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testsupport {

struct TestCertificate {
    std::filesystem::path cert, key;

    // Writes cert.pem and key.pem into dir; false when OpenSSL could not make them.
    bool Make(const std::filesystem::path& dir) {
        cert = dir / "cert.pem";
        key = dir / "key.pem";
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        bool ok = pkey && x;
        if (ok) {
            X509_set_version(x, 2);
            ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
            X509_gmtime_adj(X509_getm_notBefore(x), -60);
            X509_gmtime_adj(X509_getm_notAfter(x), 3600);
            X509_set_pubkey(x, pkey);
            X509_NAME* name = X509_get_subject_name(x);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
            X509_set_issuer_name(x, name);
            X509V3_CTX ctx;
            X509V3_set_ctx_nodb(&ctx);
            X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
            for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                      std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
                X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
                ok = ok && ext && X509_add_ext(x, ext, -1);
                X509_EXTENSION_free(ext);
            }
            ok = ok && X509_sign(x, pkey, EVP_sha256()) > 0;
        }
        if (ok) {
            FILE* c = std::fopen(cert.c_str(), "wb");
            FILE* k = std::fopen(key.c_str(), "wb");
            ok = c && k && PEM_write_X509(c, x) &&
                 PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
            if (c) std::fclose(c);
            if (k) std::fclose(k);
        }
        X509_free(x);
        EVP_PKEY_free(pkey);
        return ok;
    }
};

}  // namespace testsupport
