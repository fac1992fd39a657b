// SPDX-License-Identifier: MIT
// Input: the bytes of a pass package. The seeds are signed by a chain that ends in this root, so
// that mutations reach the chain and identifier checks too; its key no longer exists.
#include <Ticova/verification.h>

namespace {

const QByteArray anchor = QByteArrayLiteral("-----BEGIN CERTIFICATE-----\n"
                                            "MIIBxzCCAW2gAwIBAgIUJggmN3QmNjIdwUf9Alb9DRUxKMUwCgYIKoZIzj0EAwIw\n"
                                            "MDEXMBUGA1UECgwOVGljb3ZhIEZ1enppbmcxFTATBgNVBAMMDEZ1enppbmcgUm9v\n"
                                            "dDAgFw0yNjEyMTYxNzAxMDFaGA8yMTI2MTEyMjE3MDEwMVowMDEXMBUGA1UECgwO\n"
                                            "VGljb3ZhIEZ1enppbmcxFTATBgNVBAMMDEZ1enppbmcgUm9vdDBZMBMGByqGSM49\n"
                                            "AgEGCCqGSM49AwEHA0IABAlei4w3wdj2AB95SRqzAEuYw9rxaFu8RjPXzvqqZ4Pa\n"
                                            "vK73kuvFMly8jJYEtbb5W6WZUhxiudp7+qDPJSRkd3WjYzBhMB0GA1UdDgQWBBQW\n"
                                            "JYrQ/0zUC8fydES9F0Y5b5nz0TAfBgNVHSMEGDAWgBQWJYrQ/0zUC8fydES9F0Y5\n"
                                            "b5nz0TAPBgNVHRMBAf8EBTADAQH/MA4GA1UdDwEB/wQEAwIBBjAKBggqhkjOPQQD\n"
                                            "AgNIADBFAiAC9pGDYNXWGPheokwb822vVd99WJEfeVT7Od8hhBm+iAIhAOEW4d8R\n"
                                            "6+IKdaZSROjwSvubKZ10p4AB8RX+pUtVXzBY\n"
                                            "-----END CERTIFICATE-----\n");

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Ticova::Verification verification = Ticova::Verification::verify(bytes, {anchor});
    verification.findings();
    verification.signer();
    return 0;
}
