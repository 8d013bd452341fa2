/*
 * The key schedule and byte stream of traditional ZIP encryption: the constructor folds the
 * password into three keys, and encrypt and decrypt mask bytes in place while advancing those
 * keys. The keys stay in the members between calls, so an entry may be handled in pieces as long
 * as the calls follow its byte order.
 */
#include "model/PkwareCipher.h"

#include <zlib.h>

namespace {

struct Keys {
    uint32_t k0;
    uint32_t k1;
    uint32_t k2;
    const z_crc_t* crc;

    void update(unsigned char plain)
    {
        k0 = crc[(k0 ^ plain) & 0xff] ^ (k0 >> 8);
        k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
        k2 = crc[(k2 ^ (k1 >> 24)) & 0xff] ^ (k2 >> 8);
    }

    unsigned char streamByte() const
    {
        const uint32_t t = (k2 | 2) & 0xffff;
        return static_cast<unsigned char>((t * (t ^ 1)) >> 8);
    }
};

}  // namespace

PkwareCipher::PkwareCipher(const QByteArray& password)
{
    Keys keys{m_key0, m_key1, m_key2, get_crc_table()};
    for (const char c : password)
        keys.update(static_cast<unsigned char>(c));
    m_key0 = keys.k0;
    m_key1 = keys.k1;
    m_key2 = keys.k2;
}

void PkwareCipher::encrypt(unsigned char* data, qsizetype size)
{
    // A local copy the compiler can keep in registers: the members could alias `data`.
    Keys keys{m_key0, m_key1, m_key2, get_crc_table()};
    for (qsizetype i = 0; i < size; ++i) {
        // Both directions update with the plain byte, so encryption and decryption advance the
        // keys alike.
        const unsigned char plain = data[i];
        data[i] = plain ^ keys.streamByte();
        keys.update(plain);
    }
    m_key0 = keys.k0;
    m_key1 = keys.k1;
    m_key2 = keys.k2;
}

void PkwareCipher::decrypt(unsigned char* data, qsizetype size)
{
    Keys keys{m_key0, m_key1, m_key2, get_crc_table()};
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char plain = data[i] ^ keys.streamByte();
        data[i] = plain;
        keys.update(plain);
    }
    m_key0 = keys.k0;
    m_key1 = keys.k1;
    m_key2 = keys.k2;
}
