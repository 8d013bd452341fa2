/*
 * Implements the traditional PKWARE stream cipher. Three 32-bit keys, seeded from the password,
 * give one keystream byte per data byte, and that byte's plain value then stirs the keys.
 * Encrypting and decrypting therefore advance the keys identically, so one object must handle an
 * entry's header and then its data, in order and without gaps.
 */
#include "model/ZipCrypto.h"

#include <QRandomGenerator>

#include <zlib.h>

namespace {

// CRC-32 of one more byte, the step the cipher's key schedule is built on.
uint32_t crcStep(uint32_t crc, uint8_t byte)
{
    static const z_crc_t* const table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ byte) & 0xffu]) ^ (crc >> 8);
}

}  // namespace

ZipCrypto::ZipCrypto(const QByteArray& password) : m_keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    // Each password byte stirs the keys; an empty password leaves the fixed starting keys.
    for (const char c : password)
        updateKeys(static_cast<uint8_t>(c));
}

QByteArray ZipCrypto::encryptedHeader(uint32_t crc)
{
    QByteArray header(kHeaderSize, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kHeaderSize - 2; ++i)
        header[i] = static_cast<char>(random->bounded(256));
    // The last two header bytes are the CRC's third and fourth bytes, and the last one is what
    // decryptHeader checks.
    header[kHeaderSize - 2] = static_cast<char>((crc >> 16) & 0xffu);
    header[kHeaderSize - 1] = static_cast<char>((crc >> 24) & 0xffu);
    encrypt(header.data(), header.size());
    return header;
}

bool ZipCrypto::decryptHeader(char* header, uint8_t checkByte)
{
    decrypt(header, kHeaderSize);
    return static_cast<uint8_t>(header[kHeaderSize - 1]) == checkByte;
}

void ZipCrypto::encrypt(char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto plain = static_cast<uint8_t>(data[i]);
        data[i] = static_cast<char>(plain ^ keyStreamByte());
        updateKeys(plain);
    }
}

void ZipCrypto::decrypt(char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        // The plain byte is recovered before the keys update, because the keys advance on plain
        // text in both directions.
        const auto plain = static_cast<uint8_t>(static_cast<uint8_t>(data[i]) ^ keyStreamByte());
        data[i] = static_cast<char>(plain);
        updateKeys(plain);
    }
}

uint8_t ZipCrypto::keyStreamByte() const
{
    const uint32_t temp = (m_keys[2] & 0xffffu) | 2u;
    return static_cast<uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xffu);
}

void ZipCrypto::updateKeys(uint8_t plain)
{
    m_keys[0] = crcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xffu)) * 134775813u + 1u;
    m_keys[2] = crcStep(m_keys[2], static_cast<uint8_t>(m_keys[1] >> 24));
}
